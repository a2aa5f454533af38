#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/async/CancellationTokenSource.h"
#include "engine/async/Task.h"
#include "engine/core/Behaviour.h"
#include "foundation/timers/Timer.h"

namespace snowsling
{

/// Holds the named timers, ticks them once per second of real time, raises each completion once
/// and keeps them in the save file "game_data_01" (BinaryLegacy) across runs.
///
/// One manager per process, on a hidden object "timers_manager" kept across scene loads, made by
/// the first call of any static entry point. It then loads the save file: every timer is added in
/// file order, its paused mark cleared and its remaining time updated against the local time then.
/// The tick starts with the manager, so a timer that ran out while the game was closed completes
/// at the first tick after loading, one second after the manager was made. Timers are saved when
/// the application is paused (not when it resumes) and when it quits; after the quit save the
/// manager's object is destroyed. Game thread only.
class TimersManager final : public engine::Behaviour
{
public:
    static constexpr std::string_view SAVE_NAME = "game_data_01";

    /// The live manager, made on first use. Null, with an error logged, once the application has
    /// delivered its quit notice: a manager made then would never save.
    static TimersManager* Instance();

    /// The timer held under `key`, or null.
    static std::shared_ptr<Timer> TryGetTimer(std::string_view key);
    /// Holds `timer` under its key. A key already held is an error: logged, nothing added, false.
    static bool Add(std::shared_ptr<Timer> timer);
    /// Drops the timer held under `timer`'s key, if any.
    static void Remove(const Timer& timer);
    static void Remove(std::string_view key);
    /// As timer.Complete().
    static void Complete(Timer& timer);

    /// The timers in table order (insertion order).
    const TimerList& timers() const { return _timers; }

    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void Load();
    /// False when the write failed (BinaryLegacy has logged it).
    bool Save() const;
    void Tick();
    engine::Task<> TickRoutine(engine::CancellationToken token);
    TimerList::iterator Find(std::string_view key);

    TimerList _timers;
    /// Counts removals, so a tick knows when its listeners changed the table.
    std::uint64_t _removals = 0;
    std::optional<engine::CancellationTokenSource> _tickCancellation;
};

}
