#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

namespace engine::detail
{

class SequenceCore;

/// State shared by every tween and sequence: timing, loops, ease, callbacks and play state.
/// Time positions are doubles so that long or endless tweens keep frame accuracy.
class TweenCore
{
public:
    enum class Kind : std::uint8_t
    {
        Tweener,
        Sequence,
    };

    static constexpr std::size_t kNoRoot = std::numeric_limits<std::size_t>::max();

    explicit TweenCore(Kind kind) : kind(kind) {}
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;
    virtual ~TweenCore() = default;

    /// Moves to `newTime` seconds (delay included), applying values and, when `callbacks`,
    /// firing the callbacks crossed on the way. Stops early once the root is killed.
    virtual void Goto(double newTime, bool callbacks) = 0;
    /// Back to time 0 with the start values applied, silently. Nothing for an unstarted tween.
    virtual void Rewind() = 0;

    /// Delay plus every cycle; infinite for endless loops. Inline, as the other small helpers
    /// here: every tween's step calls them.
    double FullDuration() const
    {
        if (loops < 0)
            return std::numeric_limits<double>::infinity();
        return static_cast<double>(delay) + static_cast<double>(duration) * loops;
    }
    /// Never played, still in its delay, or back at the start of its first cycle.
    bool AtStart() const { return !started || time <= static_cast<double>(delay); }
    /// The current play is over: complete going forward, back at the start going backwards.
    bool PlayEnded() const { return backwards ? rewound : complete; }
    bool IsEndless() const { return loops < 0; }
    TweenCore& Root();
    const TweenCore& Root() const { return const_cast<TweenCore*>(this)->Root(); }
    bool RootKilled() { return parent == nullptr ? killed : Root().killed; }
    /// The eased progress of normalised time p (curve or ease).
    float Progress(float p) const
    {
        if (curve)
            return curve->Evaluate(p);
        return EvaluateEase(ease, p, overshoot, amplitude, period);
    }
    /// Calls `callback` when `enabled`; false once the root has been killed (stop at once).
    bool Fire(const std::function<void()>& callback, bool enabled)
    {
        if (enabled && callback)
            callback();
        return !RootKilled();
    }
    /// Cycle index and position for `t` seconds after the delay, cycles of `d` > 0 seconds.
    /// Cycles include their end: at exactly 2d the second cycle is at its end, not the third at 0.
    static void SplitCycle(double t, double d, int& cycle, double& position);
    /// Endless loops of a zero-length tween would never advance: they count as one cycle.
    void SanitiseLoops()
    {
        if (loops == 0 || (loops < 0 && duration <= 0.0f))
            loops = 1;
    }
    /// The opening of every Goto: clamps `newTime` to the timeline and stores it. Until the
    /// delay has passed that is all; on the first move past it the tween starts (`onFirstStart`,
    /// then OnStart). False when Goto has nothing more to do.
    template <typename F>
    bool EnterGoto(double& newTime, bool callbacks, F&& onFirstStart)
    {
        SanitiseLoops();
        const double full = FullDuration();
        newTime = std::clamp(newTime, 0.0, full);
        if (!started)
        {
            if (newTime < delay && newTime < full)
            {
                time = newTime;
                return false;
            }
            started = true;
            onFirstStart();
            if (!Fire(onStart, callbacks))
                return false;
        }
        time = newTime;
        return true;
    }

    const Kind kind;

    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    SequenceCore* parent = nullptr;
    std::size_t rootIndex = kNoRoot;
    int createdFrame = 0;

    float delay = 0.0f;
    float duration = 0.0f;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Linear;
    float overshoot = kDefaultBackOvershoot;
    float amplitude = kDefaultElasticAmplitude;
    float period = 0.0f;
    std::shared_ptr<const AnimationCurve> curve;
    bool unscaled = false;
    bool autoKill = true;
    bool hasTarget = false;
    Ref<Object> target;

    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onStepComplete;
    std::function<void()> onComplete;
    std::function<void()> onKill;
    std::function<void()> onRewind;

    double time = 0.0;
    int completedLoops = 0;
    bool started = false;
    bool complete = false;
    bool paused = false;
    bool killed = false;
    bool inUpdate = false;
    bool pendingComplete = false;
    bool pendingCompleteCallbacks = false;
    bool pendingRestart = false;
    bool pendingRestartDelay = true;
    /// Playing towards the start (PlayBackwards).
    bool backwards = false;
    /// A backward play has reached the start (OnRewind fired).
    bool rewound = false;
    bool pendingBackwards = false;
};

}
