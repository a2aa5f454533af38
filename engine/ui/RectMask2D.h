#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Rect.h"

namespace engine
{

class RectTransform;

/// Clips everything below its node to the node's rect (bounds of its corners in the canvas
/// plane: screen pixels under a screen-space canvas):
/// children are drawn cut to it and hit only inside it. Its own graphic, if any, is not clipped.
class RectMask2D final : public Behaviour
{
public:
    void Awake() override;

    RectTransform& rectTransform() const;
    /// The clip rect: the axis-aligned bounds of the node's corners in the canvas plane
    /// (screen pixels under a screen-space canvas, the root canvas's units under a world-space
    /// one; see DrawOrder::CanvasPlaneBounds).
    Rect canvasRect() const;
};

}
