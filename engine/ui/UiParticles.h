#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Signal.h"

namespace engine
{

/// A stand-in for a screen-space particle burst: nothing is drawn; it keeps the state a real
/// system would have so screens and tests can drive and read it. Play emits for `duration`
/// seconds (endlessly with `loop`), then the last particles live `lifetime` seconds more;
/// when they are gone, `finished` fires once for that Play. Stop ends the emission early (the
/// particles still die out, then `finished` fires); Clear removes everything at once without
/// the notice. Time is the frame's game time (Update), or real time with useUnscaledTime.
class UiParticles final : public Behaviour
{
public:
    void Awake() override;
    void Update() override;

    void Play();
    void Stop();
    void Clear();

    bool isPlaying() const { return _playing; }
    bool isEmitting() const { return _emitting; }
    /// Seconds since the last Play.
    float time() const { return _time; }

    float duration() const { return _duration; }
    void SetDuration(float seconds);
    float lifetime() const { return _lifetime; }
    void SetLifetime(float seconds);
    bool loop() const { return _loop; }
    void SetLoop(bool value) { _loop = value; }
    /// Particles in a full-rate burst.
    int burstCount() const { return _burstCount; }
    void SetBurstCount(int value);
    /// Emission rate, 0..1 of the full burst (clamped).
    float rate() const { return _rate; }
    void SetRate(float value);
    bool useUnscaledTime() const { return _unscaled; }
    void SetUseUnscaledTime(bool value) { _unscaled = value; }

    /// Particles the last Play emitted: round(burstCount × rate) at the time of Play.
    int emittedCount() const { return _emitted; }
    /// Times Play was called.
    int playCount() const { return _playCount; }

    Signal<>& finished() { return _finished; }

private:
    void Finish();

    float _duration = 1.0f;
    float _lifetime = 1.0f;
    float _rate = 1.0f;
    float _time = 0.0f;
    float _emitEnd = 0.0f;
    int _burstCount = 30;
    int _emitted = 0;
    int _playCount = 0;
    bool _loop = false;
    bool _playing = false;
    bool _emitting = false;
    bool _unscaled = false;
    Signal<> _finished;
};

}
