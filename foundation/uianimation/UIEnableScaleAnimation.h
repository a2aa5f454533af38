#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweener.h"
#include "foundation/uianimation/UIEnableAnimation.h"

namespace engine
{
class Transform;
}

namespace snowsling
{

class DynamicLayoutHelper;

/// Scales the pivot from scaleFrom to scaleTo whenever the element is enabled; with a layout
/// helper, its layout is rebuilt on every update of the tween and once more at its end, so a
/// growing element pushes its neighbours as it grows. Disabling stops the tween and puts the
/// scale back to what the pivot had when the component woke.
class UIEnableScaleAnimation : public UIEnableAnimation
{
public:
    /// Takes its own transform as the pivot when none was set, and remembers the pivot's scale.
    void Awake() override;

    void AnimateEnable() override;
    void ResetAnimation() override;

    // Editor data, set before the component wakes.
    engine::Ref<DynamicLayoutHelper> dynamicLayoutHelper;
    engine::Ref<engine::Transform> pivot;
    engine::Vector3 scaleFrom = engine::Vector3::zero;
    engine::Vector3 scaleTo = engine::Vector3::one;
    float scaleDuration = 1.0f;
    float scaleDelay = 0.0f;
    engine::Ease scaleEase = engine::Ease::OutCubic;

private:
    void RebuildLayout() const;

    engine::Tweener _scaleTween;
    engine::Vector3 _initialScale = engine::Vector3::one;
};

}
