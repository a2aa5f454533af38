#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine
{
class Canvas;
class RectTransform;
}

namespace snowsling
{

/// Stretches its rectangle over the screen's safe area (the part free of notches and rounded
/// corners): its anchors become the safe area's corners as shares of the canvas's pixel size,
/// its offsets zero. It looks at its first frame and whenever its rectangle's size changes (a
/// rotation, a new screen size), and applies only when the safe area really changed.
class SafeArea : public engine::Behaviour
{
public:
    void Start() override;

    /// The screen's safe area in pixels.
    static engine::Rect GetSafeArea();
    /// Applies the current safe area now and raises OnSafeAreaChanged; nothing without a rect
    /// or a canvas, or while the canvas has no pixel size.
    void UpdateSizeToSafeArea();

    /// (anchorMin, anchorMax) after every change of the safe area applied.
    engine::Signal<engine::Vector2, engine::Vector2> OnSafeAreaChanged;

    engine::Ref<engine::RectTransform> safeAreaRect;
    engine::Ref<engine::Canvas> canvas;
    /// The safe area last applied, in screen pixels; empty until the first.
    engine::Rect lastSafeArea;

private:
    void Refresh();

    engine::Connection _sizeChanged;
};

}
