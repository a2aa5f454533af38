#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Signal.h"
#include "foundation/saves/BinaryLegacy.h"
#include "foundation/saves/Nrbf.h"

namespace snowsling
{

/// A named countdown against the device's local clock. It stores the moment it ends, so it
/// keeps running while the game is closed. TimersManager holds the live timers, updates them
/// once per second and raises completion once; a Timer itself is a plain object shared by
/// whoever shows it. Game thread only.
class Timer
{
public:
    /// Starts now (local time): TargetDateTime = now + duration, remaining = duration.
    Timer(std::string key, float duration);
    Timer(std::string key, float duration, engine::DateTime startDateTime);
    /// A timer as it was saved; the remaining time is the duration until the next Update.
    explicit Timer(const NrbfTimerRecord& saved);
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    /// A new timer starting now, held by the manager under `key`. A timer already held under
    /// that key is removed first, listeners and all. Saved at the next pause or quit. When the
    /// manager cannot be made (see TimersManager::Instance) the timer is returned unheld.
    static std::shared_ptr<Timer> Start(std::string key, float duration);
    /// The timer held under `key`, or null.
    static std::shared_ptr<Timer> TryGet(std::string_view key);
    static void Remove(std::string_view key);

    /// With `remove`, drops the timer the manager holds under this timer's key; otherwise nothing.
    void Stop(bool remove);
    /// Moves the end by `seconds` (earlier when negative) and updates against the local time now.
    void AddTime(float seconds);
    void Pause(bool on);
    /// Paused: the end moves one second later (one tick) and nothing else happens. Otherwise the
    /// remaining time becomes TargetDateTime - now (negative once overdue) and OnUpdated is raised.
    void Update(engine::DateTime now);
    /// Marks completion and raises OnCompleted(remaining), once in the timer's life (the mark is saved).
    void Complete();

    /// Whether the remaining time is 0 or less (not whether completion was raised).
    bool IsCompleted() const { return _secondsRemaining <= 0.0f; }
    float SecondsRemaining() const { return _secondsRemaining; }
    engine::DateTime TargetDateTime() const { return _targetDateTime; }
    const std::string& key() const { return _key; }
    engine::DateTime startDateTime() const { return _startDateTime; }
    float duration() const { return _duration; }
    bool IsPaused() const { return _isPaused; }
    /// Whether OnCompleted has been raised (also in an earlier run of the game).
    bool IsCompletionRaised() const { return _isCompleted; }

    NrbfTimerRecord ToRecord() const;

    /// Raised once, with the remaining time, when the manager finds the timer run out.
    engine::Signal<float> OnCompleted;
    /// Raised with the remaining seconds at every update that recomputes them.
    engine::Signal<float> OnUpdated;

private:
    void Refresh(engine::DateTime now);

    std::string _key;
    engine::DateTime _startDateTime;
    float _duration = 0.0f;
    engine::DateTime _targetDateTime;
    bool _isCompleted = false;
    bool _isPaused = false;
    float _secondsRemaining = 0.0f;
};

/// The manager's table as it is saved: one array of timers in table order.
using TimerList = std::vector<std::shared_ptr<Timer>>;

template <>
struct BinaryLegacyTraits<TimerList>
{
    /// Null entries become empty slots.
    static NrbfTimerArray ToNrbf(const TimerList& timers);
    /// Empty slots become null entries.
    static TimerList FromNrbf(NrbfTimerArray graph);
};

}
