#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Signal.h"
#include "engine/tween/Sequence.h"

namespace snowsling
{

/// A badge that draws the eye: it pops in, punches its scale and its rotation, waits, and
/// repeats (with `doRepeat`) or stays shown, on real time. OnStateUpdated(true) follows every
/// enable, OnStateUpdated(false) every disable, so a marker elsewhere can follow the badge.
class AttentionNotification : public engine::Behaviour
{
public:
    void OnEnable() override;
    void OnDisable() override;

    /// Starts again from scale 0; activates the badge when it is inactive.
    void Play();
    /// Stops and deactivates the badge.
    void Stop();
    bool isPlaying() const { return _sequence.IsPlaying(); }

    /// (shown) raised after every enable (true) and disable (false).
    engine::Signal<bool> OnStateUpdated;

    // Editor data.
    bool _playOnEnable = false;
    bool doRepeat = false;

    /// Seconds of one cycle: pop 0.25, wait 0.5, scale punch 1, wait 0.5, rotation punch 1, wait 2.
    static constexpr float kCycleSeconds = 5.25f;

private:
    void ResetPose();

    engine::Sequence _sequence;
    bool _inPlay = false;
};

}
