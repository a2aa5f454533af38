/*
 * Looks up the tween behind a slot and generation pair on every call, then reads or changes its
 * state. Queries fall back to false or zero when the lookup finds nothing, and changes are
 * skipped. Control operations first pass through Controllable, which turns away nested tweens,
 * while the Set...Impl functions go straight to the core and so also reach a tween inside a
 * sequence. Pausing only flips a flag here; whatever moves the timeline or ends the tween is
 * handed to TweenManager.
 */
#include "engine/tween/TweenHandle.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "engine/math/AnimationCurve.h"
#include "engine/tween/detail/SequenceCore.h"
#include "engine/tween/detail/TweenCore.h"
#include "engine/tween/detail/TweenManager.h"

namespace engine
{

namespace
{

// Control belongs to the outermost sequence; a nested tween only follows it.
detail::TweenCore* Controllable(detail::TweenCore* core)
{
    // A null core skips the warning and is returned as it is, so calls through an inactive handle
    // stay silent.
    if (core != nullptr && core->parent != nullptr)
    {
        detail::TweenManager::Warn("A tween inside a sequence is controlled through its sequence");
        return nullptr;
    }
    return core;
}

}

detail::TweenCore* TweenHandle::Core() const
{
    return detail::TweenManager::Instance().Resolve(_slot, _generation);
}

void TweenHandle::Bind(const detail::TweenCore& core)
{
    _slot = core.slot;
    _generation = core.generation;
}

bool TweenHandle::IsActive() const
{
    return Core() != nullptr;
}

bool TweenHandle::IsPlaying() const
{
    const detail::TweenCore* core = Core();
    if (core == nullptr)
        return false;
    // A pause at any level of nesting holds up the tweens below it, so the whole parent chain is
    // checked.
    for (const detail::TweenCore* c = core; c != nullptr; c = c->parent)
    {
        if (c->paused)
            return false;
    }
    // The outermost sequence decides: a nested tween whose own cycles are over still counts as
    // playing while that sequence runs.
    return !core->Root().PlayEnded();
}

bool TweenHandle::IsComplete() const
{
    const detail::TweenCore* core = Core();
    return core != nullptr && core->complete;
}

bool TweenHandle::IsBackwards() const
{
    const detail::TweenCore* core = Core();
    return core != nullptr && core->Root().backwards;
}

bool TweenHandle::IsNested() const
{
    const detail::TweenCore* core = Core();
    return core != nullptr && core->parent != nullptr;
}

float TweenHandle::Duration(bool includeLoops) const
{
    const detail::TweenCore* core = Core();
    if (core == nullptr)
        return 0.0f;
    if (!includeLoops)
        return core->duration;
    // Endless tweens store loops as -1, so the product below would come out negative.
    if (core->IsEndless())
        return std::numeric_limits<float>::infinity();
    return core->duration * static_cast<float>(core->loops);
}

float TweenHandle::Elapsed(bool includeLoops) const
{
    const detail::TweenCore* core = Core();
    if (core == nullptr)
        return 0.0f;
    // The core's time includes the delay: time 3.5 with delay 1 gives 2.5 played, and time 0.5
    // gives 0 rather than -0.5.
    const double played = std::max(0.0, core->time - core->delay);
    if (includeLoops || core->duration <= 0.0f)
        return static_cast<float>(played);
    // With every cycle counted, the subtraction below would give 0 (three cycles of 2 seconds: 6 -
    // 2 * 3), so a finished tween reports one full cycle instead.
    if (core->complete)
        return core->duration;
    if (core->completedLoops == 0)
        return static_cast<float>(played); // also for an infinite duration, where 0 * d is NaN
    // Duration 2, played 5 and two completed cycles give 1. The subtraction stays in double so
    // that a long-running loop loses no precision before the result is narrowed.
    return static_cast<float>(played - static_cast<double>(core->duration) * core->completedLoops);
}

int TweenHandle::CompletedLoops() const
{
    const detail::TweenCore* core = Core();
    return core != nullptr ? core->completedLoops : 0;
}

int TweenHandle::Loops() const
{
    const detail::TweenCore* core = Core();
    // Zero marks an inactive handle, since SetLoopsImpl stores either -1 or at least 1.
    return core != nullptr ? core->loops : 0;
}

void TweenHandle::Kill(bool complete)
{
    detail::TweenCore* core = Controllable(Core());
    if (core == nullptr)
        return;
    if (complete)
        detail::TweenManager::Instance().CompleteAndKill(*core);
    else
        detail::TweenManager::Instance().Kill(*core, true);
}

void TweenHandle::Complete()
{
    if (detail::TweenCore* core = Controllable(Core()))
        detail::TweenManager::Instance().Complete(*core, true);
}

void TweenHandle::CompleteWithoutCallbacks()
{
    if (detail::TweenCore* core = Controllable(Core()))
        detail::TweenManager::Instance().Complete(*core, false);
}

void TweenHandle::Pause()
{
    // Position and direction are untouched, so Play resumes from the same point.
    if (detail::TweenCore* core = Controllable(Core()))
        core->paused = true;
}

void TweenHandle::Play()
{
    if (detail::TweenCore* core = Controllable(Core()))
        core->paused = false;
}

void TweenHandle::TogglePause()
{
    if (detail::TweenCore* core = Controllable(Core()))
        core->paused = !core->paused;
}

void TweenHandle::PlayForward()
{
    if (detail::TweenCore* core = Controllable(Core()))
        detail::TweenManager::Instance().PlayForward(*core);
}

void TweenHandle::PlayBackwards()
{
    if (detail::TweenCore* core = Controllable(Core()))
        detail::TweenManager::Instance().PlayBackwards(*core);
}

void TweenHandle::Restart(bool includeDelay)
{
    if (detail::TweenCore* core = Controllable(Core()))
        detail::TweenManager::Instance().Restart(*core, includeDelay);
}

void TweenHandle::SetEaseImpl(Ease ease, float overshoot, float amplitude, float period)
{
    if (detail::TweenCore* core = Core())
    {
        core->ease = ease;
        core->overshoot = overshoot;
        core->amplitude = amplitude;
        core->period = period;
        // Drops a curve set earlier, so that the latest ease choice wins.
        core->curve.reset();
    }
}

void TweenHandle::SetEaseCurveImpl(const AnimationCurve& curve)
{
    // The tween holds its own copy, so the caller may change or destroy the curve afterwards.
    if (detail::TweenCore* core = Core())
        core->curve = std::make_shared<const AnimationCurve>(curve);
}

void TweenHandle::SetDelayImpl(float delay)
{
    // A negative delay becomes 0; otherwise Elapsed would add time that was never played.
    if (detail::TweenCore* core = Core())
        core->delay = std::max(0.0f, delay);
}

void TweenHandle::SetLoopsImpl(int loops, const LoopType* loopType)
{
    if (detail::TweenCore* core = Core())
    {
        // Every negative count collapses to -1 and 0 becomes 1, so -5 is endless.
        core->loops = loops < 0 ? -1 : std::max(1, loops);
        // Without a given type the default is read now, so later changes to the settings don't
        // reach this tween, and a type chosen by an earlier call is overwritten.
        core->loopType =
            loopType != nullptr ? *loopType : detail::TweenManager::Instance().settings.defaultLoopType;
    }
}

void TweenHandle::SetUpdateImpl(bool unscaled)
{
    if (detail::TweenCore* core = Core())
        core->unscaled = unscaled;
}

void TweenHandle::SetAutoKillImpl(bool autoKill)
{
    if (detail::TweenCore* core = Core())
        core->autoKill = autoKill;
}

void TweenHandle::SetTargetImpl(Object& target)
{
    if (detail::TweenCore* core = Core())
    {
        core->target = Ref<Object>(&target);
        // Kept apart from the reference, so that a target which has been destroyed can be told
        // from one that was never set.
        core->hasTarget = true;
    }
}

void TweenHandle::SetCallbackImpl(int which, std::function<void()> callback)
{
    detail::TweenCore* core = Core();
    if (core == nullptr)
        return;
    // Each slot holds one callback: setting it again replaces the previous one, and an empty
    // function clears it.
    switch (which)
    {
    case kOnStart:
        core->onStart = std::move(callback);
        break;
    case kOnUpdate:
        core->onUpdate = std::move(callback);
        break;
    case kOnStepComplete:
        core->onStepComplete = std::move(callback);
        break;
    case kOnComplete:
        core->onComplete = std::move(callback);
        break;
    case kOnKill:
        core->onKill = std::move(callback);
        break;
    case kOnRewind:
        core->onRewind = std::move(callback);
        break;
    default:
        break;
    }
}

}
