#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"

namespace engine
{
class RectTransform;
}

namespace snowsling
{

/// A panel that slides between two anchored positions: `_startPosition` when off,
/// `_targetPosition` when on, on game time. Asking for the state it already has does nothing,
/// whatever the delay, so callers may ask on every refresh.
class TweenTranslate : public engine::Behaviour
{
public:
    /// Set-up (also on first use): places the panel for `_initState`.
    void Awake() override;
    /// With `_animateOnEnable` while on: jumps off, then slides in after 0.5 s.
    void OnEnable() override;

    void SetActive(bool value, bool immediately) { SetActive(value, 0.0f, immediately); }
    void SetActive(bool value, float delay, bool immediately);
    void Toggle();
    bool isActive() const { return _isActive; }

    static constexpr float kEnableSlideDelay = 0.5f;

    // Editor data.
    bool _initState = false;
    bool _animateOnEnable = false;
    engine::Ease _ease = engine::Ease::InOutSine;
    float _duration = 0.5f;
    engine::Vector2 _startPosition;
    engine::Vector2 _targetPosition;

private:
    void Setup();

    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Sequence _sequence;
    bool _isActive = false;
    bool _setUp = false;
};

}
