/*
 * Measures and places children in one line, for rows and columns alike. CalcAlongAxis reads each
 * child's sizes, caches them per axis and reports totals: sums along the line, maxima across it.
 * SetChildrenAlongAxis compares those totals with the rect's real size and hands out the room, so
 * it must run after CalcAlongAxis for the same axis. In both, isVertical gives the direction of
 * the line and axis the dimension being handled, 0 for width and 1 for height.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine
{
namespace
{
RectTransform::Axis AxisOf(int axis)
{
    return axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical;
}

// Without useScale the factor is 1, so callers can multiply by it unconditionally.
float ScaleOf(const RectTransform& child, int axis, bool useScale)
{
    if (!useScale)
        return 1.0f;
    const Vector3 scale = child.transform().localScale();
    return axis == 0 ? scale.x : scale.y;
}
}

HorizontalOrVerticalLayoutGroup::ChildSizes
HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis, bool controlSize,
                                               bool forceExpand) const
{
    ChildSizes sizes;
    if (controlSize)
    {
        const LayoutUtility::Sizes layout = LayoutUtility::GetSizes(child, AxisOf(axis));
        sizes = ChildSizes{layout.min, layout.preferred, layout.flexible};
    }
    else
    {
        // An uncontrolled child has equal min and preferred sizes, so it neither shrinks nor grows
        // by interpolation. Force expand can still give it a larger cell to sit in.
        sizes.min = child.sizeDelta()[axis];
        sizes.preferred = sizes.min;
        sizes.flexible = 0.0f;
    }
    // Raises the weight to 1 but keeps larger ones, so a child with flexible 3 still gets three
    // times the share of one with 1.
    if (forceExpand)
        sizes.flexible = std::max(sizes.flexible, 1.0f);
    return sizes;
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical)
{
    const float combinedPadding =
        static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
    const bool controlSize = axis == 0 ? _controlWidth : _controlHeight;
    const bool useScale = axis == 0 ? _scaleWidth : _scaleHeight;
    const bool forceExpand = axis == 0 ? _forceExpandWidth : _forceExpandHeight;

    float totalMin = combinedPadding;
    float totalPreferred = combinedPadding;
    float totalFlexible = 0.0f;
    // True when this axis runs across the line: height for a row, width for a column. For a row,
    // axis 0 gives false != false, so it is the main axis.
    const bool alongOtherAxis = isVertical != (axis == 1);
    const auto& children = rectChildren();
    std::vector<ChildSizes>& cache = _childSizes[axis];
    // The cache must line up index by index with rectChildren(), so it is rebuilt on each
    // calculation. It holds unscaled sizes; the scale is applied again when placing.
    cache.clear();
    for (const RectTransform* child : children)
    {
        const ChildSizes sizes = GetChildSizes(*child, axis, controlSize, forceExpand);
        cache.push_back(sizes);
        const float scale = ScaleOf(*child, axis, useScale);
        const float min = sizes.min * scale;
        const float preferred = sizes.preferred * scale;
        const float flexible = sizes.flexible * scale;
        if (alongOtherAxis)
        {
            // Across the line the largest child decides. The totals start at the padding, so an
            // empty group reports just that.
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        }
        else
        {
            totalMin += min + _spacing;
            totalPreferred += preferred + _spacing;
            totalFlexible += flexible;
        }
    }
    if (!alongOtherAxis && !children.empty())
    {
        // The loop added a spacing after each child, one too many. Padding 20, children of 50 and
        // 70 and spacing 10 give 20 + 60 + 80 - 10 = 150.
        totalMin -= _spacing;
        totalPreferred -= _spacing;
    }
    // Keeps preferred at or above min, which the interpolation in SetChildrenAlongAxis relies on.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical)
{
    const float size = rectTransform().rect().size()[axis];
    const bool controlSize = axis == 0 ? _controlWidth : _controlHeight;
    const bool useScale = axis == 0 ? _scaleWidth : _scaleHeight;
    const bool forceExpand = axis == 0 ? _forceExpandWidth : _forceExpandHeight;
    const float alignmentOnAxis = GetAlignmentOnAxis(axis);
    const bool alongOtherAxis = isVertical != (axis == 1);
    const float combinedPadding =
        static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
    const auto& children = rectChildren();
    const int count = static_cast<int>(children.size());
    const std::vector<ChildSizes>& cache = _childSizes[axis];
    // The cache is matched by count alone, so the child order must not change between the two
    // passes. With a different count the sizes are read afresh.
    const bool cached = cache.size() == children.size();
    const auto sizesOf = [&](std::size_t index) {
        return cached ? cache[index] : GetChildSizes(*children[index], axis, controlSize, forceExpand);
    };

    if (alongOtherAxis)
    {
        const float innerSize = size - combinedPadding;
        for (std::size_t index = 0; index < children.size(); ++index)
        {
            RectTransform* child = children[index];
            const ChildSizes sizes = sizesOf(index);
            const float scale = ScaleOf(*child, axis, useScale);
            // Takes the inner room, but no less than min and, unless flexible, no more than
            // preferred. With size 200 and padding 20, a child of min 50 and preferred 120 gets
            // 120, or 180 when flexible.
            const float requiredSpace =
                Mathf::Clamp(innerSize, sizes.min, sizes.flexible > 0.0f ? size : sizes.preferred);
            const float startOffset = GetStartOffset(axis, requiredSpace * scale, size);
            if (controlSize)
            {
                SetChildAlongAxis(*child, axis, startOffset, requiredSpace, scale);
            }
            else
            {
                // The child keeps its size and is aligned inside its cell: a child of 100 in a
                // cell of 180 at alignment 0.5 moves by 40.
                const float offsetInCell = (requiredSpace - child->sizeDelta()[axis]) * alignmentOnAxis;
                SetChildAlongAxis(*child, axis, startOffset + offsetInCell * scale, scale);
            }
        }
        return;
    }

    float position = static_cast<float>(axis == 0 ? padding().left : padding().top);
    float itemFlexibleMultiplier = 0.0f;
    // The preferred total includes padding and spacing, so the surplus is room that no child has
    // asked for.
    const float surplus = size - GetTotalPreferredSize(axis);
    if (surplus > 0.0f)
    {
        // With no flexible child the line moves as a block according to the alignment; padding is
        // taken out because GetStartOffset is given the content size alone. Otherwise the surplus
        // is shared by weight: 100 left over with weights 1 and 3 gives 25 and 75.
        if (GetTotalFlexibleSize(axis) == 0.0f)
            position = GetStartOffset(axis, GetTotalPreferredSize(axis) - combinedPadding, size);
        else
            itemFlexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
    }
    float minMaxLerp = 0.0f;
    // Equal totals would divide by zero. Between them all children grow in step: totals 100 and
    // 200 with size 150 give 0.5, so a child of 20 to 60 gets 40. Below the minimum total the
    // factor stays 0 and the children overflow.
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
        minMaxLerp = Mathf::Clamp01((size - GetTotalMinSize(axis)) /
                                    (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));

    for (int i = 0; i < count; ++i)
    {
        // Only the order of visiting is reversed; position still advances from the same end, and
        // index still matches the cache.
        const auto index = static_cast<std::size_t>(_reverse ? count - 1 - i : i);
        RectTransform* child = children[index];
        const ChildSizes sizes = sizesOf(index);
        const float scale = ScaleOf(*child, axis, useScale);
        const float childSize = Mathf::LerpUnclamped(sizes.min, sizes.preferred, minMaxLerp) +
                                sizes.flexible * itemFlexibleMultiplier;
        if (controlSize)
        {
            SetChildAlongAxis(*child, axis, position, childSize, scale);
        }
        else
        {
            const float offsetInCell = (childSize - child->sizeDelta()[axis]) * alignmentOnAxis;
            SetChildAlongAxis(*child, axis, position + offsetInCell * scale, scale);
        }
        // Advances by the scaled cell, not by the child's own size, so uncontrolled children keep
        // their full share of the line.
        position += childSize * scale + _spacing;
    }
}

}
