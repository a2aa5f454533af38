#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"

namespace engine
{
class RectTransform;
}

namespace snowsling
{

/// One wiggle of an element about the view axis, on real time: to 20a, -15a, 5a, -a and back
/// to 0 degrees (a = `_amplitudeMultiplier`) within `_duration`.
class WiggleTween : public engine::Behaviour
{
public:
    void Awake() override;
    void OnEnable() override;

    void Play();
    float Duration() const { return _duration; }

    // Editor data.
    bool _playOnEnable = true;
    float _duration = 1.0f;
    float _amplitudeMultiplier = 1.0f;

private:
    void SetAngle(float degrees);

    engine::Sequence _sequence;
    engine::Ref<engine::RectTransform> _rectTransform;
    /// The angle is kept here rather than read back from the rotation, so swings past 180
    /// degrees (large amplitudes) pass through every angle of the table.
    float _angle = 0.0f;
};

}
