/*
 * Supplies the steps shared by the layout groups: gathering the children to place, storing the
 * size totals and turning an edge offset into a child's anchors, size and position.
 * CalculateLayoutInputHorizontal must run first, since it fills the child list that the later
 * steps of a pass read. Totals stored through SetLayoutInputForAxis are what the size getters
 * report. The list holds raw pointers and is refreshed only by the next horizontal calculation, so
 * it can be out of date between passes.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/detail/ComponentTypes.h"

namespace engine
{

void LayoutGroup::Awake()
{
    RectTransform::Of(gameObject());
}

RectTransform& LayoutGroup::rectTransform() const
{
    return RectTransform::Of(gameObject());
}

void LayoutGroup::CalculateLayoutInputHorizontal()
{
    _rectChildren.clear();
    const Transform& own = transform();
    const int count = own.childCount();
    for (int i = 0; i < count; ++i)
    {
        GameObject& child = own.GetChild(i)->gameObject();
        if (!child.activeInHierarchy() || !child.IsAlive())
            continue;
        auto* rect = detail::FindExact<RectTransform>(child);
        if (rect == nullptr || LayoutUtility::IgnoresLayout(*rect))
            continue;
        _rectChildren.push_back(rect);
    }
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis)
{
    _totalMin[axis] = totalMin;
    _totalPreferred[axis] = totalPreferred;
    _totalFlexible[axis] = totalFlexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const
{
    const int index = static_cast<int>(_childAlignment);
    // Reads the enum value as row * 3 + column: value 5 is column 2, row 1, giving 1.0
    // horizontally and 0.5 vertically. Reordering TextAnchor would break this.
    return axis == 0 ? static_cast<float>(index % 3) * 0.5f : static_cast<float>(index / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const
{
    return GetStartOffset(axis, requiredSpaceWithoutPadding, rectTransform().rect().size()[axis]);
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding, float availableSpace) const
{
    const float padding = static_cast<float>(axis == 0 ? _padding.horizontal() : _padding.vertical());
    const float requiredSpace = requiredSpaceWithoutPadding + padding;
    const float surplus = availableSpace - requiredSpace;
    const float start = static_cast<float>(axis == 0 ? _padding.left : _padding.top);
    // A negative surplus moves the start back, so overflow is shared by the alignment: 100
    // available, 120 required with padding, left padding 10, centred, gives 10 - 20 * 0.5 = 0.
    return start + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position, float scaleFactor)
{
    SetChildAlongAxis(child, axis, position, child.sizeDelta()[axis], scaleFactor);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position, float size,
                                    float scaleFactor)
{
    // Anchor the axis at the parent's left or top edge, so the position counts from there
    // whatever the parent's size; the scale only moves where the next child starts.
    Vector2 anchorMin = child.anchorMin();
    Vector2 anchorMax = child.anchorMax();
    const float edge = axis == 0 ? 0.0f : 1.0f;
    anchorMin[axis] = edge;
    anchorMax[axis] = edge;
    child.SetAnchorMin(anchorMin);
    child.SetAnchorMax(anchorMax);
    // With both anchors joined on this axis, sizeDelta is the size itself; the other axis keeps
    // its value.
    Vector2 sizeDelta = child.sizeDelta();
    sizeDelta[axis] = size;
    child.SetSizeDelta(sizeDelta);
    Vector2 anchored = child.anchoredPosition();
    const float pivot = child.pivot()[axis];
    // Y points up while position counts downwards, hence the negated vertical form. Position 10,
    // size 40, pivot 0.5 and scale 1 give 30 horizontally and -30 vertically.
    anchored[axis] =
        axis == 0 ? position + size * pivot * scaleFactor : -position - size * (1.0f - pivot) * scaleFactor;
    child.SetAnchoredPosition(anchored);
}

}
