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

/// A weak handle to a tween or sequence. Copies name the same tween; a default handle, or one
/// whose tween was killed, is inactive and every operation on it does nothing.
///
/// Control operations (Kill, Complete, Pause, Play, Restart) act on tweens that are not inside
/// a sequence; on a tween inside one they log a warning and do nothing: control the sequence.
/// All of them are safe from inside the tween's own callbacks. Complete and Restart called
/// there take effect right after the callback's update step returns.
class TweenHandle
{
public:
    TweenHandle() = default;

    /// True until the tween is killed (by Kill, by auto-kill after completing, by its target's
    /// destruction, or by a reset).
    bool IsActive() const;
    /// Active, not paused and not complete (a tween still waiting for its delay is playing).
    bool IsPlaying() const;
    bool IsComplete() const;
    /// True for a tween that was added to a sequence.
    bool IsNested() const;

    /// Seconds of one cycle, or of all cycles (infinite for endless loops); the delay is not counted.
    float Duration(bool includeLoops = true) const;
    /// Seconds played since the delay ended, within the current cycle or over all cycles.
    float Elapsed(bool includeLoops = true) const;
    int CompletedLoops() const;
    int Loops() const;

    /// Stops the tween where it stands. With `complete`, it is first completed (see Complete).
    /// OnKill fires once; a later Kill does nothing.
    void Kill(bool complete = false);
    /// Jumps to the end of the last cycle and fires OnComplete; an auto-kill tween is then killed.
    /// Callbacks inserted in a sequence, and OnStart/OnUpdate, are skipped unless `withCallbacks`.
    /// Endless loops cannot complete: nothing happens.
    void Complete(bool withCallbacks = false);
    void Pause();
    void Play();
    void TogglePause();
    /// Back to the start values (not read again) and playing; with `includeDelay`, the delay is
    /// waited again. Works on a completed tween that is not auto-killed.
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
    /// When the last cycle ends (also through Complete).
    Self& OnComplete(std::function<void()> callback)
    {
        SetCallbackImpl(kOnComplete, std::move(callback));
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
