#pragma once

#include "engine/tween/Tweener.h"

namespace snowsling
{

/// A train of short pulses, one every `stepDuration` seconds of scaled game time: a constant
/// vibration of one step on devices that meet the advanced haptics requirements, a
/// HapticFeedback::Light pulse elsewhere. A finite duration gives ceil(duration / stepDuration)
/// pulses; -1 pulses until Stop. IsPlaying stays true after a finite train ended, until Stop.
/// Owned by the component that made it; destroying it cancels the pending pulse.
class ContinuousHaptic
{
public:
    /// A step that is not above 0 gives a single pulse per Play, with a warning at Play.
    explicit ContinuousHaptic(float duration = -1.0f, float stepDuration = 0.1f);
    ContinuousHaptic(const ContinuousHaptic&) = delete;
    ContinuousHaptic& operator=(const ContinuousHaptic&) = delete;
    ~ContinuousHaptic();

    /// Pulses once now and arms the rest; nothing while the haptics option is off or while
    /// already playing.
    void Play();
    /// Cancels the pending pulse. Switching the haptics option off does not stop a train.
    void Stop();
    /// Clamped to 0..1, for the next pulses.
    void SetAmplitude(float amplitude);
    /// Clamped to 0..1, for the next pulses.
    void SetFrequency(float frequency);
    bool IsPlaying() const { return _isPlaying; }

private:
    void Pulse();

    float _stepDuration = 0.1f;
    float _duration = -1.0f;
    float _amplitude = 0.0f;
    float _frequency = 0.0f;
    bool _isPlaying = false;
    engine::Tweener _tween;
    int _steps = 0;
};

}
