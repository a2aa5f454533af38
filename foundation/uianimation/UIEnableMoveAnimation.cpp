/*
 * Moves a pivot by an offset on enable and tweens it back to the place stored by Awake. Reading
 * and writing go through one pair of helpers, so UI nodes and plain transforms share the same
 * tween code. ResetAnimation restores the stored place, which gives the next enable its starting
 * point.
 */
#include "foundation/uianimation/UIEnableMoveAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

namespace snowsling
{
namespace
{

engine::Vector3 LocalPositionOf(const engine::Transform& transform)
{
    if (const auto* rect = transform.gameObject().GetComponent<engine::RectTransform>())
        return engine::Vector3(rect->anchoredPosition().x, rect->anchoredPosition().y,
                               transform.localPosition().z);
    return transform.localPosition();
}

void SetLocalPositionOf(engine::Transform& transform, const engine::Vector3& position)
{
    if (auto* rect = transform.gameObject().GetComponent<engine::RectTransform>())
    {
        rect->SetAnchoredPosition(engine::Vector2(position.x, position.y));
        // Read after the anchored position is set, so that writing z keeps the x and y that change
        // produced.
        const engine::Vector3 local = transform.localPosition();
        transform.SetLocalPosition(engine::Vector3(local.x, local.y, position.z));
        return;
    }
    transform.SetLocalPosition(position);
}

}

void UIEnableMoveAnimation::Awake()
{
    if (pivot.TryGet() == nullptr)
        pivot = &transform();
    // Needs the pivot chosen above; this is both the tween's end and the reset place.
    _initialPosition = LocalPositionOf(*pivot);
}

void UIEnableMoveAnimation::AnimateEnable()
{
    engine::Transform* target = pivot.TryGet();
    if (target == nullptr)
        return;
    _moveTween.Kill();
    // Added to the current place, not the stored one: from (0, 0) with offset (0, -200) the slide
    // starts at (0, -200) and ends at (0, 0).
    SetLocalPositionOf(*target, LocalPositionOf(*target) + moveFromLocalOffset);
    // The tween's callbacks hold a weak handle, so they do nothing to a destroyed pivot.
    const engine::Ref<engine::Transform> ref(target);
    _moveTween = engine::Tween::To<engine::Vector3>(
                     [ref] { return ref ? LocalPositionOf(*ref) : engine::Vector3::zero; },
                     [ref](engine::Vector3 value) {
                         if (engine::Transform* t = ref.TryGet())
                             SetLocalPositionOf(*t, value);
                     },
                     _initialPosition, moveDuration)
                     .SetEase(moveEase)
                     .SetDelay(moveDelay)
                     .SetTarget(*target);
}

void UIEnableMoveAnimation::ResetAnimation()
{
    _moveTween.Kill();
    if (engine::Transform* target = pivot.TryGet())
        SetLocalPositionOf(*target, _initialPosition);
}

}
