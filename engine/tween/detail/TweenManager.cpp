/*
 * Owns the root tweens, steps them once per frame and carries out the play controls. Handles reach
 * a tween through a slot and a generation number, so a stale handle resolves to null. RunStage
 * calls Step, which runs Goto under Guarded and then AfterUpdate, where requests made from the
 * tween's own callbacks are carried out. Killing only marks a tween; its memory is freed by
 * Compact, which Busy puts off until the outermost operation ends. Nested tweens belong to their
 * sequence and are not stepped here.
 */
#include "engine/tween/detail/TweenManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/tween/detail/SequenceCore.h"

namespace engine::detail
{

namespace
{

ProcessState<TweenManager> g_manager{[](TweenManager&) { TweenManager::Reset(); }};

// Handles stay unique for the whole process run, across resets, so a handle kept from before
// a reset can never name a newer tween.
std::uint32_t g_lastGeneration = 0;

// Visits the tween itself first, then its children at every depth.
template <typename Fn>
void ForEachInTree(TweenCore& core, Fn&& fn)
{
    fn(core);
    if (core.kind == TweenCore::Kind::Sequence)
    {
        for (const auto& item : static_cast<SequenceCore&>(core).items())
        {
            if (item.tween)
                ForEachInTree(*item.tween, fn);
        }
    }
}

}

TweenManager::Busy::~Busy()
{
    // Only the outermost Busy compacts. Inner ones must not, because callers further up still hold
    // references and indices into the root list.
    if (--manager._depth == 0 && manager._dirty)
        manager.Compact();
}

TweenManager& TweenManager::Instance()
{
    return *g_manager;
}

void TweenManager::Reset()
{
    TweenManager& m = *g_manager;
    // The system is removed only if it was added; EnsureInLoop adds it again with the next tween.
    if (m._inLoop)
        Loop::RemoveSystem(LoopStage::Tweens, &m);
    m._roots.clear();
    m._slots.clear();
    m._freeSlots.clear();
    m._tweenersCapacity = kDefaultTweenersCapacity;
    m._sequencesCapacity = kDefaultSequencesCapacity;
    m._liveTweeners = 0;
    m._liveSequences = 0;
    m._depth = 0;
    m._dirty = false;
    m._inLoop = false;
    m.settings = TweenSettings{};
}

void TweenManager::Warn(std::string_view text)
{
    if (g_manager->settings.logBehaviour != LogBehaviour::ErrorsOnly)
        Debug::LogWarning(text);
}

void TweenManager::Info(std::string_view text)
{
    if (g_manager->settings.logBehaviour == LogBehaviour::Verbose)
        Debug::Log(text);
}

void TweenManager::EnsureInLoop()
{
    if (_inLoop)
        return;
    _inLoop = true;
    Loop::AddSystem(LoopStage::Tweens, this);
}

void TweenManager::Register(TweenCore& core)
{
    std::uint32_t index = 0;
    if (!_freeSlots.empty())
    {
        index = _freeSlots.back();
        _freeSlots.pop_back();
    }
    else
    {
        index = static_cast<std::uint32_t>(_slots.size());
        _slots.emplace_back();
    }
    Slot& slot = _slots[index];
    slot.core = &core;
    // The counter is shared by all slots, so a reused slot never gets a generation it had before.
    slot.generation = ++g_lastGeneration;
    // Stored one higher than the index, which leaves 0 to mean "no slot" in Release and Resolve.
    core.slot = index + 1;
    core.generation = slot.generation;
    if (core.kind == TweenCore::Kind::Sequence)
        ++_liveSequences;
    else
        ++_liveTweeners;
    GrowIfNeeded();
}

void TweenManager::GrowIfNeeded()
{
    if (_liveTweeners <= _tweenersCapacity && _liveSequences <= _sequencesCapacity)
        return;
    // Doubles until the count fits: a capacity of 4 with 5 live tweeners becomes 8.
    while (_liveTweeners > _tweenersCapacity)
        _tweenersCapacity *= 2;
    while (_liveSequences > _sequencesCapacity)
        _sequencesCapacity *= 2;
    _slots.reserve(static_cast<std::size_t>(_tweenersCapacity + _sequencesCapacity));
    Warn("Tween capacity exceeded: grown to " + std::to_string(_tweenersCapacity) + " tweeners and " +
         std::to_string(_sequencesCapacity) + " sequences");
}

void TweenManager::SetCapacity(int tweeners, int sequences)
{
    // At least 1, since doubling a capacity of 0 in GrowIfNeeded would never end.
    _tweenersCapacity = std::max(1, tweeners);
    _sequencesCapacity = std::max(1, sequences);
    _slots.reserve(static_cast<std::size_t>(_tweenersCapacity + _sequencesCapacity));
    _roots.reserve(static_cast<std::size_t>(_tweenersCapacity + _sequencesCapacity));
    GrowIfNeeded();
}

void TweenManager::Release(TweenCore& core)
{
    if (core.slot == 0)
        return;
    const std::uint32_t index = core.slot - 1;
    // The slot is given up only if it still points to this tween, so another tween's entry is
    // never cleared.
    if (index < _slots.size() && _slots[index].core == &core)
    {
        _slots[index].core = nullptr;
        // The fresh generation cuts off existing handles at once, before the slot is used again.
        _slots[index].generation = ++g_lastGeneration;
        _freeSlots.push_back(index);
    }
    core.slot = 0;
    if (core.kind == TweenCore::Kind::Sequence)
        --_liveSequences;
    else
        --_liveTweeners;
}

TweenCore& TweenManager::Adopt(std::unique_ptr<TweenCore> core)
{
    EnsureInLoop();
    // The reference stays valid after the move below: the list holds pointers, so only the pointer
    // changes place.
    TweenCore& ref = *core;
    ref.createdFrame = Time::frameCount();
    ref.autoKill = settings.defaultAutoKill;
    ref.loopType = settings.defaultLoopType;
    // Taken before push_back, so it is the index the tween is about to get. Nest relies on it to
    // find the owner.
    ref.rootIndex = _roots.size();
    Register(ref);
    _roots.push_back(std::move(core));
    return ref;
}

TweenCore* TweenManager::Resolve(std::uint32_t slot, std::uint32_t generation) const
{
    if (slot == 0 || slot > _slots.size())
        return nullptr;
    const Slot& entry = _slots[slot - 1];
    return entry.generation == generation ? entry.core : nullptr;
}

int TweenManager::ActiveRootCount() const
{
    int count = 0;
    for (const auto& core : _roots)
    {
        if (core && !core->killed)
            ++count;
    }
    return count;
}

template <typename Fn>
void TweenManager::Guarded(TweenCore& core, Fn&& fn)
{
    if (!settings.safeMode)
    {
        fn();
        return;
    }
    try
    {
        fn();
    }
    catch (const AssertionError&)
    {
        throw;
    }
    catch (const std::exception& e)
    {
        Warn(std::string("Tween killed after an exception in its update: ") + e.what());
        // The root is killed, not just the failing tween, so a sequence does not go on with a
        // broken child. OnKill is not fired.
        Kill(core.Root(), false);
    }
}

// Marks the whole tree and releases its handles before OnKill runs, so the callback sees a dead
// tween and a second Kill from inside it returns at once. Only the OnKill of `core` itself fires,
// not those of nested children.
void TweenManager::Kill(TweenCore& core, bool fireOnKill)
{
    if (core.killed)
        return;
    Busy busy(*this);
    ForEachInTree(core, [this](TweenCore& c) {
        c.killed = true;
        Release(c);
    });
    _dirty = true;
    if (fireOnKill && core.onKill)
        Guarded(core, [&core] { core.onKill(); });
}

void TweenManager::CompleteAndKill(TweenCore& core)
{
    if (core.killed)
        return;
    // There is no end to move to, so the tween is killed where it stands.
    if (core.IsEndless())
    {
        Kill(core, true);
        return;
    }
    if (core.inUpdate)
    {
        // Inside its own update the tween cannot be completed yet. Turning autoKill on lets
        // AfterUpdate kill it once the postponed completion has run.
        core.autoKill = true;
        Complete(core, true);
        return;
    }
    Busy busy(*this); // keeps the core alive when completing auto-kills it
    Complete(core, true);
    // Does nothing if the completion has already killed the tween.
    Kill(core, true);
}

void TweenManager::Complete(TweenCore& core, bool withCallbacks)
{
    if (core.killed || core.IsEndless())
        return;
    if (core.inUpdate)
    {
        core.pendingComplete = true;
        // Once one request has asked for callbacks, a later silent one in the same update does not
        // take them away.
        core.pendingCompleteCallbacks = core.pendingCompleteCallbacks || withCallbacks;
        return;
    }
    Busy busy(*this);
    core.backwards = false;
    core.rewound = false;
    // A tween already at its end fires nothing again (but Kill(true) still auto-kills it below).
    if (!core.complete)
    {
        core.inUpdate = true;
        Guarded(core, [&] {
            core.Goto(core.FullDuration(), withCallbacks);
            // A silent completion skips the other callbacks but still reports OnComplete. With
            // callbacks on, Goto has already fired it.
            if (!withCallbacks && core.complete && !core.killed && core.onComplete)
                core.onComplete();
        });
        core.inUpdate = false;
    }
    // Drops a Complete requested from the callbacks just run, as the tween has already been moved
    // to its end.
    core.pendingComplete = false;
    AfterUpdate(core); // a Restart or PlayBackwards from its callbacks, else auto-kill
}

void TweenManager::Restart(TweenCore& core, bool includeDelay)
{
    if (core.killed)
        return;
    if (core.inUpdate)
    {
        core.pendingRestart = true;
        core.pendingRestartDelay = includeDelay;
        return;
    }
    Busy busy(*this);
    Guarded(core, [&core] { core.Rewind(); });
    // Rewinding runs setters, and an exception there kills the tween in safe mode.
    if (core.killed)
        return;
    // Without the delay, time starts where the delay ends, so the first cycle begins with the next
    // step.
    core.time = includeDelay ? 0.0 : core.delay;
    core.complete = false;
    core.paused = false;
    core.backwards = false;
    core.rewound = false;
    core.pendingBackwards = false;
}

void TweenManager::PlayBackwards(TweenCore& core)
{
    if (core.killed)
        return;
    if (core.inUpdate)
    {
        core.pendingBackwards = true;
        return;
    }
    // From its start there is nothing to play back, so the tween is first put at its end. Anywhere
    // else it turns round where it is.
    const bool fromEnd = core.AtStart();
    if (fromEnd && core.IsEndless())
    {
        Warn("An endless tween standing at its start has no end to play backwards from");
        return;
    }
    Busy busy(*this);
    core.backwards = true;
    core.rewound = false;
    core.paused = false;
    if (fromEnd)
    {
        // Placed at its end silently: start values are read on the way, end values applied.
        const bool firstStart = !core.started;
        core.inUpdate = true;
        Guarded(core, [&core, firstStart] {
            core.Goto(core.FullDuration(), false);
            // Must follow Goto, which leaves the content time exactly on the end; callbacks there
            // would then not be crossed on the way back.
            if (core.kind == TweenCore::Kind::Sequence)
                static_cast<SequenceCore&>(core).StandPastEnd();
            // The silent Goto marked the tween as started without calling OnStart, so it is called
            // here, on the first start only.
            if (firstStart && core.started)
                core.Fire(core.onStart, true);
        });
        core.inUpdate = false;
    }
    // Playing back, not complete; a later Complete completes (and fires OnComplete) again.
    core.complete = false;
    AfterUpdate(core);
}

void TweenManager::PlayForward(TweenCore& core)
{
    if (core.killed)
        return;
    core.backwards = false;
    core.rewound = false;
    // Also withdraws a PlayBackwards requested earlier in the same update, so the last call wins.
    core.pendingBackwards = false;
    core.paused = false;
}

// Moves a tween from the root list into a sequence, or returns false and leaves both unchanged.
// The child must be an unstarted root, since the sequence takes over both its ownership and its
// timing.
bool TweenManager::Nest(TweenCore& sequence, TweenCore& child, double start)
{
    if (&sequence == &child || sequence.kind != TweenCore::Kind::Sequence || sequence.killed || child.killed)
        return false;
    if (sequence.started)
    {
        Warn("A sequence cannot be changed once it has started");
        return false;
    }
    if (child.parent != nullptr || child.rootIndex == TweenCore::kNoRoot || child.started)
    {
        Warn("Only a tween that has not started and is in no sequence can be added to a sequence");
        return false;
    }
    // Checks every ancestor as well: putting a sequence inside its own descendant would make a
    // ring in which each owns the other.
    for (TweenCore* p = &sequence; p != nullptr; p = p->parent)
    {
        if (p == &child)
        {
            Warn("A sequence cannot contain itself");
            return false;
        }
    }
    if (child.IsEndless())
    {
        Warn("An endless tween inside a sequence plays one cycle");
        // Has to happen before AddTween, which lengthens the sequence by the child's full
        // duration; an endless child would make that infinite.
        child.loops = 1;
    }
    auto& owner = _roots[child.rootIndex];
    // Leaves a null entry in the root list. RunStage skips it, and Compact removes it now or when
    // the outermost Busy ends.
    std::unique_ptr<TweenCore> taken = std::move(owner);
    _dirty = true;
    static_cast<SequenceCore&>(sequence).AddTween(start, std::move(taken));
    if (_depth == 0)
        Compact();
    return true;
}

void TweenManager::Compact()
{
    _dirty = false;
    std::erase_if(_roots, [](const std::unique_ptr<TweenCore>& core) { return !core || core->killed; });
    // Erasing shifts the entries behind it, so every index is written again; a stale rootIndex
    // would make Nest take the wrong tween.
    for (std::size_t i = 0; i < _roots.size(); ++i)
        _roots[i]->rootIndex = i;
}

void TweenManager::Step(TweenCore& core, double dt)
{
    // Frame times are floats: a sum that falls short of the end by rounding alone ends the tween.
    constexpr double kEndSnap = 1e-5;
    if (core.backwards)
    {
        StepBackwards(core, dt, kEndSnap);
        return;
    }
    double target = core.time + dt;
    const double full = core.FullDuration();
    // With a full duration of 1, a target of 0.999995 is 0.000005 short and becomes 1. An endless
    // tween has an infinite duration and never snaps.
    if (target < full && full - target < kEndSnap)
        target = full;
    // While this is set, Complete, Restart and PlayBackwards only note their request, so a
    // callback cannot move the tween in the middle of its own Goto.
    core.inUpdate = true;
    Guarded(core, [&core, target] { core.Goto(target, true); });
    core.inUpdate = false;
    AfterUpdate(core);
}

void TweenManager::StepBackwards(TweenCore& core, double dt, double snap)
{
    // A backward play ends at the start of the first cycle; the delay is not waited again.
    const double start = core.delay;
    // With a delay of 0.5, a time of 0.6 and a step of 0.2, the target is 0.5, not 0.4.
    double target = std::max(start, core.time - dt);
    if (target > start && target - start < snap)
        target = start;
    core.inUpdate = true;
    Guarded(core, [&core, target, start] {
        // No time passed (time scale 0): nothing moves. Going to the end again would complete.
        if (target < core.time)
            core.Goto(target, true);
        // A callback during Goto may have killed the tween or turned it forward; then the backward
        // play has not ended here.
        if (core.killed || !core.backwards || core.time > start)
            return;
        if (core.duration <= 0.0f)
        {
            // For a zero duration Goto treats every position past the delay as the end, so it
            // cannot bring back the start values.
            core.Rewind(); // no time to run back through: the start values at once
            core.time = start;
        }
        // Makes PlayEnded true for a backward play: RunStage stops stepping the tween, and
        // AfterUpdate may auto-kill it.
        core.rewound = true;
        core.complete = false;
        core.Fire(core.onRewind, true);
    });
    core.inUpdate = false;
    AfterUpdate(core);
}

// Carries out what was requested during the update. A kill overrides everything, a restart drops
// the other requests, and a completion calls this again at its end, so a pending backward play
// still follows it. Auto-kill comes last, which lets a callback restart a finished tween before it
// is destroyed.
void TweenManager::AfterUpdate(TweenCore& core)
{
    if (core.killed)
        return;
    if (core.pendingRestart)
    {
        core.pendingRestart = false;
        core.pendingComplete = false;
        Restart(core, core.pendingRestartDelay);
        return;
    }
    if (core.pendingComplete)
    {
        const bool withCallbacks = core.pendingCompleteCallbacks;
        core.pendingCompleteCallbacks = false;
        Complete(core, withCallbacks);
        return;
    }
    if (core.pendingBackwards)
    {
        core.pendingBackwards = false;
        PlayBackwards(core);
        return;
    }
    if (core.PlayEnded() && core.autoKill)
        Kill(core, true);
}

void TweenManager::RunStage(LoopStage stage)
{
    if (stage != LoopStage::Tweens)
        return;
    const int frame = Time::frameCount();
    const double scaled = Time::deltaTime();
    const double unscaled = Time::unscaledDeltaTime();
    Busy busy(*this);
    // Tweens created during this walk are appended and wait for the next frame.
    const std::size_t count = _roots.size();
    // Walks by index because callbacks may add tweens and make the list reallocate. Busy holds off
    // compaction, so an index keeps its tween during the walk.
    for (std::size_t i = 0; i < count; ++i)
    {
        // An entry is null when a callback earlier in this walk moved the tween into a sequence.
        TweenCore* core = _roots[i].get();
        if (core == nullptr || core->killed || core->paused || core->PlayEnded() ||
            core->createdFrame >= frame)
            continue;
        // `hasTarget` tells a tween that was never linked from one whose target is gone; only the
        // latter is dropped, without OnKill.
        if (core->hasTarget && core->target.TryGetAlive() == nullptr)
        {
            Info("Tween killed: its target was destroyed");
            Kill(*core, false);
            continue;
        }
        Step(*core, core->unscaled ? unscaled : scaled);
    }
}

}
