#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Rect.h"

namespace engine
{

class RectTransform;

/// Clips its children to its node's rect, like RectMask2D (there is no stencil headless, so the
/// clip is the rect's bounds, not the sprite's shape). With showMaskGraphic false the graphic on
/// the mask's own node is not drawn but still catches the pointer.
class Mask final : public Behaviour
{
public:
    void Awake() override;

    bool showMaskGraphic() const { return _showMaskGraphic; }
    void SetShowMaskGraphic(bool value) { _showMaskGraphic = value; }

    RectTransform& rectTransform() const;
    /// The clip rect, as RectMask2D::canvasRect.
    Rect canvasRect() const;

private:
    bool _showMaskGraphic = true;
};

}
