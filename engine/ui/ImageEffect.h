#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Signal.h"

namespace engine
{

/// A stand-in for a full-image effect (flash, blur, vignette): nothing is drawn; it keeps its
/// state for screens and tests. Play runs it for `duration` seconds (endlessly with `loop`),
/// then `finished` fires once for that Play; Stop ends it at once and also fires `finished`
/// if it was playing; Clear ends it without the notice. Time is the frame's game time
/// (Update), or real time with useUnscaledTime.
class ImageEffect final : public Behaviour
{
public:
    void Awake() override;
    void Update() override;

    void Play();
    void Stop();
    void Clear();

    bool isPlaying() const { return _playing; }
    /// Seconds since the last Play.
    float time() const { return _time; }
    /// Progress of the current run, 0..1 (0 for a looping effect).
    float normalizedTime() const;

    float duration() const { return _duration; }
    void SetDuration(float seconds);
    bool loop() const { return _loop; }
    void SetLoop(bool value) { _loop = value; }
    /// Strength of the effect, 0..1 (clamped).
    float intensity() const { return _intensity; }
    void SetIntensity(float value);
    bool useUnscaledTime() const { return _unscaled; }
    void SetUseUnscaledTime(bool value) { _unscaled = value; }

    int playCount() const { return _playCount; }

    Signal<>& finished() { return _finished; }

private:
    float _duration = 1.0f;
    float _intensity = 1.0f;
    float _time = 0.0f;
    int _playCount = 0;
    bool _loop = false;
    bool _playing = false;
    bool _unscaled = false;
    Signal<> _finished;
};

}
