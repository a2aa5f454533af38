#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/TextAnchor.h"
#include "engine/math/Vector2.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectOffset.h"

namespace engine
{

class RectTransform;

/// Base of the layout groups: arranges the node's children inside its rect minus padding,
/// and reports the size that arrangement needs as a layout element (so a ContentSizeFitter or
/// an outer group can use it). Children placed: active, with a RectTransform, not ignoring
/// layout, in sibling order. A placed child's anchors on a placed axis are joined at the
/// parent's left or top edge. Axis numbers: 0 horizontal, 1 vertical.
class LayoutGroup : public Behaviour, public ILayoutElement, public ILayoutController
{
public:
    void Awake() override;

    const RectOffset& padding() const { return _padding; }
    void SetPadding(const RectOffset& value) { _padding = value; }
    /// Where the children sit when they do not fill the rect.
    TextAnchor childAlignment() const { return _childAlignment; }
    void SetChildAlignment(TextAnchor value) { _childAlignment = value; }

    /// The children found by the last CalculateLayoutInputHorizontal.
    const std::vector<RectTransform*>& rectChildren() const { return _rectChildren; }

    /// Gathers rectChildren; subclasses call it first.
    void CalculateLayoutInputHorizontal() override;

    float minWidth() const override { return _totalMin.x; }
    float preferredWidth() const override { return _totalPreferred.x; }
    float flexibleWidth() const override { return _totalFlexible.x; }
    float minHeight() const override { return _totalMin.y; }
    float preferredHeight() const override { return _totalPreferred.y; }
    float flexibleHeight() const override { return _totalFlexible.y; }

protected:
    RectTransform& rectTransform() const;

    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    float GetTotalMinSize(int axis) const { return _totalMin[axis]; }
    float GetTotalPreferredSize(int axis) const { return _totalPreferred[axis]; }
    float GetTotalFlexibleSize(int axis) const { return _totalFlexible[axis]; }
    /// Where content of this size (padding excluded) starts on the axis, from the left or top
    /// edge, given the alignment.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    /// The same with the rect's size on the axis already known.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding, float availableSpace) const;
    /// 0, 0.5 or 1: left/centre/right, or upper/middle/lower.
    float GetAlignmentOnAxis(int axis) const;
    /// Places the child `position` from the left (axis 0) or top (axis 1) edge, keeping its size.
    static void SetChildAlongAxis(RectTransform& child, int axis, float position, float scaleFactor = 1.0f);
    /// Places and sizes the child on the axis.
    static void SetChildAlongAxis(RectTransform& child, int axis, float position, float size,
                                  float scaleFactor);

private:
    RectOffset _padding;
    TextAnchor _childAlignment = TextAnchor::UpperLeft;
    std::vector<RectTransform*> _rectChildren;
    Vector2 _totalMin = Vector2::zero;
    Vector2 _totalPreferred = Vector2::zero;
    Vector2 _totalFlexible = Vector2::zero;
};

}
