#pragma once

namespace snowsling
{

/// A vibration that lasts: started for a number of seconds, changed while it runs.
class IContinuousHaptic
{
public:
    virtual ~IContinuousHaptic() = default;

    virtual void Play(float duration) = 0;
    virtual void Stop() = 0;
    /// Clamped to 0..1; applies at once to a running vibration.
    virtual void SetAmplitude(float amplitude) = 0;
    /// Clamped to 0..1; applies at once to a running vibration.
    virtual void SetFrequency(float frequency) = 0;
    virtual bool IsPlaying() const = 0;
};

}
