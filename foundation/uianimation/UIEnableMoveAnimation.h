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

/// Slides the pivot in from an offset whenever the element is enabled, back to where it stood
/// when the component woke. Disabling stops the slide and puts the pivot back there at once.
///
/// "Local position" of a UI node is its anchored position (x, y) with the Transform's local z,
/// since UI nodes are placed by their RectTransform; any other object moves its Transform.
class UIEnableMoveAnimation : public UIEnableAnimation
{
public:
    /// Takes its own transform as the pivot when none was set, and remembers the pivot's place.
    void Awake() override;

    void AnimateEnable() override;
    void ResetAnimation() override;

    // Editor data, set before the component wakes.
    engine::Ref<engine::Transform> pivot;
    engine::Vector3 moveFromLocalOffset;
    float moveDuration = 1.0f;
    float moveDelay = 0.0f;
    engine::Ease moveEase = engine::Ease::OutCubic;

private:
    engine::Tweener _moveTween;
    engine::Vector3 _initialPosition;
};

}
