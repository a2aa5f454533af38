#pragma once

#include "engine/core/Behaviour.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenHandle.h"

namespace snowsling
{

/// A rotation punch of its element about the view axis, on game time, with a random sign:
/// once (Apply, the feedback of a refusal) or as an idle attention loop with a shine between
/// punches (PlayIdle until StopIdle).
class PunchRotation : public engine::Behaviour
{
public:
    void Apply();
    /// Endless: the punch (its sign drawn once), the shine played backwards from its start,
    /// then `_repeatInterval` seconds.
    void PlayIdle();
    /// Ends the loop and sets the element's world rotation (not its local one) to none.
    void StopIdle();
    /// Ends a running idle loop and puts the element back on the pose the loop started from.
    void OnDisable() override;
    bool isIdlePlaying() const { return _punchSequence.IsActive(); }

    // Editor data.
    /// Degrees.
    float _force = 10.0f;
    float _duration = 0.25f;
    float _repeatInterval = 1.0f;
    /// The shine effect: a kept tween (auto-kill off) of the interface effect, replayed each
    /// cycle; none for no shine.
    engine::TweenHandle _shinyTweener;

private:
    float RandomSign() const;

    engine::Sequence _punchSequence;
};

}
