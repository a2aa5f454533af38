#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Loop.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenSettings.h"
#include "engine/tween/detail/TweenCore.h"

namespace engine::detail
{

/// Owns every tween, hands out handles (slot + generation) and advances the tweens in the
/// frame's Tweens stage. One instance per process, reset by ResetAllStatics.
class TweenManager final : public ILoopSystem
{
public:
    static constexpr int kDefaultTweenersCapacity = 200;
    static constexpr int kDefaultSequencesCapacity = 50;

    static TweenManager& Instance();
    /// Drops every tween without callbacks and restores the default settings.
    static void Reset();
    /// A warning, unless the log behaviour is ErrorsOnly.
    static void Warn(std::string_view text);
    /// An informational line, only with the Verbose log behaviour.
    static void Info(std::string_view text);

    /// Takes ownership of a new root tween: registers it and stamps its creation frame.
    TweenCore& Adopt(std::unique_ptr<TweenCore> core);
    TweenCore* Resolve(std::uint32_t slot, std::uint32_t generation) const;

    void Kill(TweenCore& core, bool fireOnKill);
    /// Kill(complete = true): completes with callbacks (unless endless), then kills with OnKill.
    /// Inside the tween's own update the completion waits until that update returns, then
    /// auto-kills.
    void CompleteAndKill(TweenCore& core);
    /// To the forward end; the direction becomes forward.
    void Complete(TweenCore& core, bool withCallbacks);
    void Restart(TweenCore& core, bool includeDelay);
    /// Backwards from where it stands; from the end when it stands at its start. Inside the
    /// tween's own update it waits until that update returns.
    void PlayBackwards(TweenCore& core);
    void PlayForward(TweenCore& core);
    /// Moves a root tween that has not started under a sequence; false (with a warning) otherwise.
    bool Nest(TweenCore& sequence, TweenCore& child, double start);

    void SetCapacity(int tweeners, int sequences);
    int tweenersCapacity() const { return _tweenersCapacity; }
    int sequencesCapacity() const { return _sequencesCapacity; }
    int liveTweeners() const { return _liveTweeners; }
    int liveSequences() const { return _liveSequences; }
    /// Root tweens and sequences alive now.
    int ActiveRootCount() const;

    template <typename Fn>
    void ForEachRoot(Fn&& fn)
    {
        Busy busy(*this);
        const std::size_t count = _roots.size();
        for (std::size_t i = 0; i < count; ++i)
        {
            TweenCore* core = _roots[i].get();
            if (core != nullptr && !core->killed)
                fn(*core);
        }
    }

    template <typename Handle>
    static Handle MakeHandle(const TweenCore& core)
    {
        Handle handle;
        handle.Bind(core);
        return handle;
    }
    static TweenCore* CoreOf(const TweenHandle& handle) { return handle.Core(); }

    void RunStage(LoopStage stage) override;

    TweenSettings settings;

private:
    struct Slot
    {
        TweenCore* core = nullptr;
        std::uint32_t generation = 0;
    };

    // Keeps tween memory alive while tween code runs: killed tweens are removed only once the
    // depth returns to 0.
    struct Busy
    {
        explicit Busy(TweenManager& m) : manager(m) { ++manager._depth; }
        ~Busy();
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;
        TweenManager& manager;
    };

    void EnsureInLoop();
    void Register(TweenCore& core);
    void Release(TweenCore& core);
    void Step(TweenCore& core, double dt);
    void StepBackwards(TweenCore& core, double dt, double snap);
    void AfterUpdate(TweenCore& core);
    template <typename Fn>
    void Guarded(TweenCore& core, Fn&& fn);
    void Compact();
    void GrowIfNeeded();

    std::vector<std::unique_ptr<TweenCore>> _roots;
    std::vector<Slot> _slots;
    std::vector<std::uint32_t> _freeSlots;
    int _tweenersCapacity = kDefaultTweenersCapacity;
    int _sequencesCapacity = kDefaultSequencesCapacity;
    int _liveTweeners = 0;
    int _liveSequences = 0;
    int _depth = 0;
    bool _dirty = false;
    bool _inLoop = false;
};

}
