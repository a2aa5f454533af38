#pragma once

#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweener.h"
#include "foundation/uianimation/UIEnableAnimation.h"

namespace engine
{
class CanvasGroup;
}

namespace snowsling
{

/// Fades a canvas group in from alpha 0 whenever the element is enabled. Disabling stops the
/// fade where it stands (the alpha keeps its partial value); the next enable starts from 0.
class UIEnableFadeAnimation : public UIEnableAnimation
{
public:
    /// Takes the canvas group of its own object when none was set.
    void Awake() override;

    void AnimateEnable() override;
    void ResetAnimation() override;

    // Editor data, set before the element is first enabled.
    engine::Ref<engine::CanvasGroup> canvasGroup;
    float fadeDuration = 1.0f;
    float fadeDelay = 0.0f;
    engine::Ease fadeEase = engine::Ease::OutSine;

private:
    engine::Tweener _fadeTween;
};

}
