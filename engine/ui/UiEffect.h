#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Signal.h"

namespace engine
{

/// Base of the UI's stand-in effects (UiParticles, ImageEffect): nothing is drawn; they keep
/// the state a real effect would have so screens and tests can drive and read it. A run starts
/// with Play and ends once, with or without the finished notice (the subclass says when). Time
/// is the frame's game time (Update), or real time with useUnscaledTime.
class UiEffect : public Behaviour
{
public:
    /// Ensures the RectTransform. Overrides must call it.
    void Awake() override;

    bool isPlaying() const { return _playing; }
    /// Seconds since the last Play.
    float time() const { return _time; }

    float duration() const { return _duration; }
    /// Values below 0 are raised to 0.
    void SetDuration(float seconds);
    bool loop() const { return _loop; }
    void SetLoop(bool value) { _loop = value; }
    bool useUnscaledTime() const { return _unscaled; }
    void SetUseUnscaledTime(bool value) { _unscaled = value; }

    /// Times Play was called.
    int playCount() const { return _playCount; }

    /// Raised once when a run ends with the notice.
    Signal<>& finished() { return _finished; }

protected:
    /// Starts a run: counts it and sets the time back to 0.
    void BeginRun();
    /// Ends the run (if any); raises finished when `notify` and a run was going.
    void EndRun(bool notify);
    /// Adds this frame's game (or real) time to time().
    void Advance();
    /// Clamped to 0..1; NaN reads as 0.
    static float ClampUnit(float value);

private:
    float _duration = 1.0f;
    float _time = 0.0f;
    int _playCount = 0;
    bool _loop = false;
    bool _playing = false;
    bool _unscaled = false;
    Signal<> _finished;
};

}
