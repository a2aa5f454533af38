#pragma once

#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"

namespace engine
{

class AnimationCurve;
class Object;

namespace detail
{
class TweenCore;
class TweenManager;
}

/// How a tween with more than one cycle plays its later cycles.
enum class LoopType
{
    /// Every cycle starts again from the start value.
    Restart,
    /// Cycles alternate forward and backward.
    Yoyo,
    /// Every cycle continues from where the previous one ended, by the same change.
    /// Quaternion tweens treat it as Restart.
    Incremental,
};

/// The clock a tween or delayed call runs on.
enum class TweenTime
{
    /// Game time, Time::deltaTime: slowed and stopped by the time scale (most game code).
    Scaled,
    /// Real time, Time::unscaledDeltaTime: unaffected by the time scale.
    Real,
};

/// A weak handle to a tween or sequence. Copies name the same tween; a default handle, or one
/// whose tween was killed, is inactive and every operation on it does nothing.
///
/// Control operations (Kill, Complete, CompleteWithoutCallbacks, Pause, Play, PlayForward,
/// PlayBackwards, Restart) act on tweens that are not inside a sequence; on a tween inside one
/// they log a warning and do nothing: control the sequence. All of them are safe from inside
/// the tween's own callbacks.
/// Complete, CompleteWithoutCallbacks, Restart and PlayBackwards called there take effect right
/// after the callback's update step returns.
class TweenHandle
{
public:
    TweenHandle() = default;

    /// True until the tween is killed (by Kill, by auto-kill when a play ends, forward or
    /// backward, by its target's destruction, or by a reset).
    bool IsActive() const;
    /// Active, not paused and its play not ended: not complete when playing forward, not back
    /// at its start when playing backwards (a tween still waiting for its delay is playing).
    bool IsPlaying() const;
    /// At the end of its last cycle, reached forward (by playing or by Complete).
    bool IsComplete() const;
    /// True after PlayBackwards, until PlayForward, Restart or Complete (for a nested tween:
    /// whether its outermost sequence plays backwards).
    bool IsBackwards() const;
    /// True for a tween that was added to a sequence.
    bool IsNested() const;

    /// Seconds of one cycle, or of all cycles (infinite for endless loops); the delay is not counted.
    float Duration(bool includeLoops = true) const;
    /// Seconds played since the delay ended, within the current cycle or over all cycles.
    float Elapsed(bool includeLoops = true) const;
    int CompletedLoops() const;
    int Loops() const;

    /// Stops the tween where it stands: nothing ahead of it runs, OnKill fires. With `complete`,
    /// it is first completed with its callbacks (as Complete()), then killed. OnKill fires once;
    /// a later Kill does nothing.
    void Kill(bool complete = false);
    /// Brings the tween to the end of its last cycle at once, as if one update played it there:
    /// every callback on the way runs, in time order. That is OnStart (if it had not started),
    /// OnStepComplete for each cycle not yet completed, OnUpdate once, OnComplete; in a sequence
    /// also every callback still ahead on the timeline (AppendCallback, InsertCallback, ...,
    /// those of the remaining cycles too) and the callbacks of the nested tweens. An auto-kill
    /// tween is then killed (OnKill). This is the one to use when the pending steps must take
    /// effect. From a backward play it goes to the end too, and plays forward again.
    /// Endless loops cannot complete: nothing happens.
    void Complete();
    /// As Complete, but only the tween's own OnComplete (then OnKill with auto-kill) runs: end
    /// values are applied everywhere, OnStart, OnUpdate, OnStepComplete, the sequence's inserted
    /// callbacks and every nested tween's callbacks are skipped.
    void CompleteWithoutCallbacks();
    void Pause();
    /// Unpauses; the direction stays as it was.
    void Play();
    void TogglePause();
    /// Plays forward (the normal direction) from where the tween stands; unpauses. A tween at
    /// its end stays there.
    void PlayForward();
    /// Plays backwards, towards the start value, from where the tween stands; unpauses. A tween
    /// standing at its start (never played, still in its delay, or back at the start after an
    /// earlier backward play) first jumps to its end: start values are read and end values
    /// applied at once, silently except for its own OnStart when it had never started; it then
    /// runs back to the start over its full duration. The delay is not waited backwards.
    /// Going back it fires OnUpdate after every update and a sequence's callbacks as the
    /// timeline crosses them; OnStepComplete and OnComplete fire only forward. Reaching the
    /// start fires OnRewind; an auto-kill tween is then killed (OnKill), one without auto-kill
    /// stays at its start for PlayForward, Restart or another PlayBackwards. An endless tween
    /// standing at its start has no end to start from: a warning, nothing else. Replaying a
    /// forward play that has completed needs SetAutoKill(false), as completing kills the tween.
    void PlayBackwards();
    /// Back to the start values (not read again) and playing forward; with `includeDelay`, the
    /// delay is waited again. Works on a completed tween that is not auto-killed.
    void Restart(bool includeDelay = true);

    friend bool operator==(const TweenHandle& a, const TweenHandle& b)
    {
        return a._slot == b._slot && a._generation == b._generation;
    }

protected:
    friend class detail::TweenManager;

    detail::TweenCore* Core() const;
    void Bind(const detail::TweenCore& core);

    void SetEaseImpl(Ease ease, float overshoot, float amplitude, float period);
    void SetEaseCurveImpl(const AnimationCurve& curve);
    void SetDelayImpl(float delay);
    void SetLoopsImpl(int loops, const LoopType* loopType);
    void SetUpdateImpl(bool unscaled);
    void SetAutoKillImpl(bool autoKill);
    void SetTargetImpl(Object& target);
    void SetCallbackImpl(int which, std::function<void()> callback);

    enum CallbackSlot
    {
        kOnStart,
        kOnUpdate,
        kOnStepComplete,
        kOnComplete,
        kOnKill,
        kOnRewind,
    };

private:
    std::uint32_t _slot = 0;
    std::uint32_t _generation = 0;
};

/// The settings shared by tweens and sequences; each returns the handle for chaining. Settings
/// read at the start (ease, loops, delay) should be set before the tween's first update.
template <typename Self>
class TweenOptions : public TweenHandle
{
public:
    Self& SetEase(Ease ease)
    {
        SetEaseImpl(ease, kDefaultBackOvershoot, kDefaultElasticAmplitude, 0.0f);
        return Me();
    }
    /// Back eases: the overshoot (default 1.70158).
    Self& SetEase(Ease ease, float overshoot)
    {
        SetEaseImpl(ease, overshoot, kDefaultElasticAmplitude, 0.0f);
        return Me();
    }
    /// Elastic eases: amplitude and period (0 for the standard one).
    Self& SetEase(Ease ease, float amplitude, float period)
    {
        SetEaseImpl(ease, kDefaultBackOvershoot, amplitude, period);
        return Me();
    }
    /// Progress is the curve's value at the normalised time (0..1); the curve is copied.
    Self& SetEase(const AnimationCurve& curve)
    {
        SetEaseCurveImpl(curve);
        return Me();
    }
    /// Seconds waited before the first cycle (once, not per cycle).
    Self& SetDelay(float seconds)
    {
        SetDelayImpl(seconds);
        return Me();
    }
    /// Number of cycles; -1 repeats endlessly. Values of 0 count as 1.
    Self& SetLoops(int loops)
    {
        SetLoopsImpl(loops, nullptr);
        return Me();
    }
    Self& SetLoops(int loops, LoopType loopType)
    {
        SetLoopsImpl(loops, &loopType);
        return Me();
    }
    /// True: the tween runs on real time (Time::unscaledDeltaTime), unaffected by the time scale.
    Self& SetUpdate(bool unscaled)
    {
        SetUpdateImpl(unscaled);
        return Me();
    }
    /// The clock by name: SetUpdate(TweenTime::Real) is SetUpdate(true).
    Self& SetUpdate(TweenTime time)
    {
        SetUpdateImpl(time == TweenTime::Real);
        return Me();
    }
    /// False keeps the tween alive after it completes, so it can be restarted.
    Self& SetAutoKill(bool autoKill = true)
    {
        SetAutoKillImpl(autoKill);
        return Me();
    }
    /// Links the tween to an engine object: it is killed without callbacks once the object is
    /// destroyed, and Tween::Kill(target) finds it.
    Self& SetTarget(Object& target)
    {
        SetTargetImpl(target);
        return Me();
    }
    /// When the delay has passed, before the first value is applied. Once per tween.
    Self& OnStart(std::function<void()> callback)
    {
        SetCallbackImpl(kOnStart, std::move(callback));
        return Me();
    }
    /// After every update that applied a value.
    Self& OnUpdate(std::function<void()> callback)
    {
        SetCallbackImpl(kOnUpdate, std::move(callback));
        return Me();
    }
    /// At the end of every cycle.
    Self& OnStepComplete(std::function<void()> callback)
    {
        SetCallbackImpl(kOnStepComplete, std::move(callback));
        return Me();
    }
    /// When the last cycle ends playing forward (also through Complete and
    /// CompleteWithoutCallbacks).
    Self& OnComplete(std::function<void()> callback)
    {
        SetCallbackImpl(kOnComplete, std::move(callback));
        return Me();
    }
    /// When a backward play (PlayBackwards) reaches the start.
    Self& OnRewind(std::function<void()> callback)
    {
        SetCallbackImpl(kOnRewind, std::move(callback));
        return Me();
    }
    /// When the tween is killed, also by auto-kill after completing; not when its target was
    /// destroyed, nor on a reset.
    Self& OnKill(std::function<void()> callback)
    {
        SetCallbackImpl(kOnKill, std::move(callback));
        return Me();
    }

private:
    Self& Me() { return static_cast<Self&>(*this); }
};

}
