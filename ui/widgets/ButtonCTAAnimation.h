#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"

namespace engine
{
class Transform;
}

namespace snowsling
{

/// The call-to-action pulse of a button: an endless loop of a scale punch, a pause, a rotation
/// punch and a longer pause, on real time. Disabling pauses the idea, not the wish: a button
/// that was playing starts again when enabled; Stop ends it for good.
class ButtonCTAAnimation : public engine::Behaviour
{
public:
    /// Takes its own transform when no target was set.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Play();
    void Stop();
    bool isPlaying() const { return _isPlaying; }

    // Editor data.
    engine::Ref<engine::Transform> _target;
    bool _playOnEnable = false;
    float _punchScaleStrength = 0.07f;
    float _punchScaleDuration = 0.6f;
    float _delayAfterScale = 0.3f;
    /// Degrees about the view axis.
    float _punchRotationStrength = 12.0f;
    float _punchRotationDuration = 0.6f;
    float _delayAfterRotation = 2.0f;

private:
    void ResetPose();

    engine::Sequence _sequence;
    bool _isPlaying = false;
};

}
