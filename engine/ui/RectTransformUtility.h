#pragma once

#include <optional>

#include "engine/math/Vector2.h"

namespace engine
{

class RectTransform;

/// Screen-point queries against UI boxes (screen-space overlay: the view looks down +z, so a
/// screen point is a ray along z through (x, y)).
struct RectTransformUtility
{
    RectTransformUtility() = delete;

    /// The screen point in the box's own units (relative to its pivot), or nothing when the
    /// box is turned edge-on to the view or lies under a world-space canvas (those take no
    /// pointer input: the UI layer has no camera to cast a ray from).
    static std::optional<Vector2> ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                                     Vector2 screenPoint);
    /// True when the point falls inside rect() (min edges inclusive, max edges exclusive).
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint);
};

}
