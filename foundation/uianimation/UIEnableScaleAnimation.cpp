/*
 * Tweens the pivot's scale on enable and restores the scale stored by Awake on disable. Tween
 * updates and completion both go through RebuildLayout, which does nothing when no layout helper
 * is set.
 */
#include "foundation/uianimation/UIEnableScaleAnimation.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "foundation/uianimation/DynamicLayoutHelper.h"

namespace snowsling
{

void UIEnableScaleAnimation::Awake()
{
    if (pivot.TryGet() == nullptr)
        pivot = &transform();
    _initialScale = pivot->localScale();
}

void UIEnableScaleAnimation::AnimateEnable()
{
    engine::Transform* target = pivot.TryGet();
    if (target == nullptr)
        return;
    _scaleTween.Kill();
    target->SetLocalScale(scaleFrom);
    // The tween ends at scaleTo, not at the stored scale: a pivot that woke at 2 with scaleTo 1
    // rests at 1 and returns to 2 when disabled.
    _scaleTween = engine::Tween::Scale(*target, scaleTo, scaleDuration)
                      .SetEase(scaleEase)
                      .SetDelay(scaleDelay)
                      .OnUpdate([this] { RebuildLayout(); })
                      .OnComplete([this] { RebuildLayout(); });
}

void UIEnableScaleAnimation::ResetAnimation()
{
    _scaleTween.Kill();
    if (engine::Transform* target = pivot.TryGet())
        target->SetLocalScale(_initialScale);
}

void UIEnableScaleAnimation::RebuildLayout() const
{
    if (DynamicLayoutHelper* helper = dynamicLayoutHelper.TryGet())
        helper->RebuiltLayout();
}

}
