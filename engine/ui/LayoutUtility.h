#pragma once

#include "engine/ui/RectTransform.h"

namespace engine
{

/// The sizes a node asks of its layout group, combined from its enabled ILayoutElement
/// components: per value, the element with the highest priority that has one (not below 0)
/// wins, the largest value among equal priorities. Defaults: min 0, preferred 0, flexible 0.
/// The preferred size is never below the min size.
struct LayoutUtility
{
    LayoutUtility() = delete;

    struct Sizes
    {
        float min = 0.0f;
        float preferred = 0.0f;
        float flexible = 0.0f;
    };

    /// Min, preferred and flexible size on one axis in one walk over the components.
    static Sizes GetSizes(const RectTransform& rect, RectTransform::Axis axis);

    static float GetMinSize(const RectTransform& rect, RectTransform::Axis axis);
    static float GetPreferredSize(const RectTransform& rect, RectTransform::Axis axis);
    static float GetFlexibleSize(const RectTransform& rect, RectTransform::Axis axis);
    static float GetMinWidth(const RectTransform& rect)
    {
        return GetMinSize(rect, RectTransform::Axis::Horizontal);
    }
    static float GetMinHeight(const RectTransform& rect)
    {
        return GetMinSize(rect, RectTransform::Axis::Vertical);
    }
    static float GetPreferredWidth(const RectTransform& rect)
    {
        return GetPreferredSize(rect, RectTransform::Axis::Horizontal);
    }
    static float GetPreferredHeight(const RectTransform& rect)
    {
        return GetPreferredSize(rect, RectTransform::Axis::Vertical);
    }
    static float GetFlexibleWidth(const RectTransform& rect)
    {
        return GetFlexibleSize(rect, RectTransform::Axis::Horizontal);
    }
    static float GetFlexibleHeight(const RectTransform& rect)
    {
        return GetFlexibleSize(rect, RectTransform::Axis::Vertical);
    }
    /// True when an enabled LayoutElement on the node asks to be left out of layout.
    static bool IgnoresLayout(const RectTransform& rect);
};

}
