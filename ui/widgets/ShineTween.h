#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweener.h"

namespace engine
{
class RectTransform;
}

namespace snowsling
{

/// A shine sweeping across an element: the shine rectangle moves from one element-width left
/// of the centre to one width right, on game time; with `_loop`, a pass starts again
/// `_loopDelay` seconds after each ends.
class ShineTween : public engine::Behaviour
{
public:
    void Awake() override;
    void OnEnable() override;
    /// Ends the pass (and the loop) where it stands.
    void OnDisable() override;

    void Play() { Play(0.0f); }
    void Play(float delay);
    /// Seconds of one pass.
    float Duration() const { return _duration; }

    // Editor data.
    bool _playOnEnable = true;
    float _duration = 1.0f;
    bool _loop = false;
    float _loopDelay = 2.0f;
    engine::Ref<engine::RectTransform> _shineRect;
    engine::Ease _ease = engine::Ease::InSine;

private:
    engine::Tweener _shineTween;
    engine::Ref<engine::RectTransform> _rectTransform;
};

}
