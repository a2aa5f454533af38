#pragma once

#include "engine/ui/UiEffect.h"

namespace engine
{

/// A stand-in for a screen-space particle burst: nothing is drawn; it keeps the state a real
/// system would have so screens and tests can drive and read it. Play emits for `duration`
/// seconds (endlessly with `loop`), then the last particles live `lifetime` seconds more;
/// when they are gone, `finished` fires once for that Play. Stop ends the emission early (the
/// particles still die out, then `finished` fires); Clear removes everything at once without
/// the notice. Time is the frame's game time (Update), or real time with useUnscaledTime.
class UiParticles final : public UiEffect
{
public:
    void Update() override;

    void Play();
    void Stop();
    void Clear();

    bool isEmitting() const { return _emitting; }

    float lifetime() const { return _lifetime; }
    void SetLifetime(float seconds);
    /// Particles in a full-rate burst.
    int burstCount() const { return _burstCount; }
    void SetBurstCount(int value);
    /// Emission rate, 0..1 of the full burst (clamped).
    float rate() const { return _rate; }
    void SetRate(float value);

    /// Particles the last Play emitted: round(burstCount × rate) at the time of Play.
    int emittedCount() const { return _emitted; }

private:
    void Finish();

    float _lifetime = 1.0f;
    float _rate = 1.0f;
    float _emitEnd = 0.0f;
    int _burstCount = 30;
    int _emitted = 0;
    bool _emitting = false;
};

}
