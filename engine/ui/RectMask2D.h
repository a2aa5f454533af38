#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Rect.h"

namespace engine
{

class RectTransform;

/// Clips everything below its node to the node's rect (screen-pixel bounds of its corners):
/// children are drawn cut to it and hit only inside it. Its own graphic, if any, is not clipped.
class RectMask2D final : public Behaviour
{
public:
    void Awake() override;

    RectTransform& rectTransform() const;
    /// The clip rect in screen pixels: the axis-aligned bounds of the node's world corners.
    Rect canvasRect() const;
};

}
