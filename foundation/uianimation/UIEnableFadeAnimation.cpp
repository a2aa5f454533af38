/*
 * Starts a delayed alpha tween on enable and kills it on disable; without a canvas group it does
 * nothing.
 */
#include "foundation/uianimation/UIEnableFadeAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"

namespace snowsling
{

void UIEnableFadeAnimation::Awake()
{
    if (canvasGroup.TryGet() == nullptr)
        canvasGroup = gameObject().GetComponent<engine::CanvasGroup>();
}

void UIEnableFadeAnimation::AnimateEnable()
{
    engine::CanvasGroup* group = canvasGroup.TryGet();
    if (group == nullptr)
        return;
    // Two live tweens would both write the alpha.
    _fadeTween.Kill();
    // Applied before the delay, so the group waits unseen.
    group->SetAlpha(0.0f);
    _fadeTween = engine::UiTweens::Fade(*group, 1.0f, fadeDuration).SetEase(fadeEase).SetDelay(fadeDelay);
}

void UIEnableFadeAnimation::ResetAnimation()
{
    _fadeTween.Kill();
}

}
