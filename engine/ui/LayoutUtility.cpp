/*
 * Combines the sizes reported by a node's layout components into one min, preferred and flexible
 * value. GetSizes walks the components once and offers each value to its own Pick, so different
 * components can win different values. The single-size getters repeat that whole walk, so a caller
 * needing several sizes on an axis should use GetSizes.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/detail/ComponentTypes.h"

namespace engine
{
namespace
{
/// One value's winner so far: the highest priority, the largest value among equals.
struct Pick
{
    // Starts at the default, which stays the result when no candidate is accepted.
    float value;
    int priority = 0;
    bool found = false;

    void Offer(float candidate, int candidatePriority)
    {
        if (candidate < 0.0f)
            return;
        // The found test lets a first candidate win even with a priority of 0 or below. Offers of
        // 30 at priority 0, 20 at 1, then 25 at 1 end with 25; a later -1 at priority 5 changes
        // nothing.
        if (!found || candidatePriority > priority)
        {
            found = true;
            priority = candidatePriority;
            value = candidate;
        }
        else if (candidatePriority == priority)
        {
            value = std::max(value, candidate);
        }
    }
};
}

LayoutUtility::Sizes LayoutUtility::GetSizes(const RectTransform& rect, RectTransform::Axis axis)
{
    Pick min{0.0f};
    Pick preferred{0.0f};
    Pick flexible{0.0f};
    const bool horizontal = axis == RectTransform::Axis::Horizontal;
    for (const auto& component : rect.gameObject().components())
    {
        if (!component->IsAlive())
            continue;
        const detail::LayoutInterfaces interfaces = detail::LayoutInterfacesOf(*component);
        const ILayoutElement* element = interfaces.element;
        if (element == nullptr ||
            (interfaces.behaviour != nullptr && !interfaces.behaviour->isActiveAndEnabled()))
            continue;
        const int priority = element->layoutPriority();
        min.Offer(horizontal ? element->minWidth() : element->minHeight(), priority);
        preferred.Offer(horizontal ? element->preferredWidth() : element->preferredHeight(), priority);
        flexible.Offer(horizontal ? element->flexibleWidth() : element->flexibleHeight(), priority);
    }
    // The min is applied after both winners are known: min 50 and preferred 30 report a preferred
    // size of 50.
    return Sizes{min.value, std::max(min.value, preferred.value), flexible.value};
}

float LayoutUtility::GetMinSize(const RectTransform& rect, RectTransform::Axis axis)
{
    return GetSizes(rect, axis).min;
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, RectTransform::Axis axis)
{
    return GetSizes(rect, axis).preferred;
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, RectTransform::Axis axis)
{
    return GetSizes(rect, axis).flexible;
}

bool LayoutUtility::IgnoresLayout(const RectTransform& rect)
{
    for (const auto& component : rect.gameObject().components())
    {
        // This test must precede the static_cast, which does no checking of its own.
        if ((detail::TypeFlagsOf(*component) & detail::kLayoutElementType) == 0)
            continue;
        const auto& element = static_cast<const LayoutElement&>(*component);
        // One enabled element that asks to be ignored is enough, whatever its priority.
        if (element.enabled() && element.ignoreLayout())
            return true;
    }
    return false;
}

}
