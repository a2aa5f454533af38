/*
 * Answers three questions about a UI object by walking from it up through its parents: its
 * effective alpha, whether it is interactable, and whether it blocks raycasts. The queries share
 * one templated walk and differ in their visitor: alpha multiplies through the applicable groups,
 * while the two flags stop at the first group that says no. No result is stored, so a changed
 * group shows in the next query.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/detail/ComponentTypes.h"

namespace engine
{
namespace
{
/// Calls visit(group) for every group that applies to `gameObject`, nearest first; visit
/// returns false to stop early.
template <typename Visit>
void ForEachGroup(const GameObject& gameObject, Visit visit)
{
    for (const GameObject* o = &gameObject; o != nullptr; o = o->parentObject())
    {
        bool stop = false;
        for (const auto& component : o->components())
        {
            if ((detail::TypeFlagsOf(*component) & detail::kCanvasGroupType) == 0)
                continue;
            const auto* group = static_cast<const CanvasGroup*>(component.get());
            if (!group->enabled())
                continue;
            if (!visit(*group))
                return;
            // Ends the walk only after this object's remaining components, so a second group on
            // the same object still counts.
            stop = stop || group->ignoreParentGroups();
        }
        if (stop)
            return;
    }
}
}

void CanvasGroup::Awake()
{
    RectTransform::Of(gameObject());
}

void CanvasGroup::SetAlpha(float value)
{
    // value != value holds only for NaN, which becomes 0 so that it cannot spread through the
    // product in EffectiveAlpha.
    _alpha = value != value ? 0.0f : Mathf::Clamp01(value);
}

float EffectiveAlpha(const GameObject& gameObject)
{
    float alpha = 1.0f;
    ForEachGroup(gameObject, [&](const CanvasGroup& group) {
        alpha *= group.alpha();
        return true;
    });
    return alpha;
}

bool IsInteractable(const GameObject& gameObject)
{
    bool result = true;
    ForEachGroup(gameObject, [&](const CanvasGroup& group) {
        result = group.interactable();
        return result;
    });
    return result;
}

bool BlocksRaycasts(const GameObject& gameObject)
{
    bool result = true;
    ForEachGroup(gameObject, [&](const CanvasGroup& group) {
        result = group.blocksRaycasts();
        return result;
    });
    return result;
}

}
