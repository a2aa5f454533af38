#pragma once

#include <memory>
#include <string>

#include "economy/currencies/Currency.h"
#include "engine/async/Task.h"
#include "engine/core/Signal.h"
#include "foundation/database/OverrideInfo.h"

namespace snowsling
{

class Timer;

/// A currency that refills by itself (the tickets): while the balance is below MaxValue() a
/// named timer (TimerKey(), kept by the timers manager while the game is closed) runs one restore
/// cycle of RestoreDuration() seconds after another, and each completed cycle adds RestoreCount(),
/// catching up on the cycles that ended while the game was closed, never beyond the maximum.
/// Reaching the maximum removes the timer; falling below it starts a full cycle; a change below
/// the maximum never restarts a running cycle.
///
/// A duration or a count that reads 0 or less (a missing remote cell) refills nothing: the
/// timer is removed with a warning instead of dividing by zero.
///
/// Read before the configuration database is initialised, tunables that read it give 0: until
/// then the balance is never capped and the timer never touched, so an early read cannot drop a
/// saved countdown. When the database becomes ready a balance that came from the default (none
/// stored) is read again from it in memory and announced at once, and the cycle is brought in
/// step. Tunables that read no database are ready at once.
class RestorableCurrency : public Currency
{
public:
    int MaxValue() const { return _maxCount.Get(); }
    int RestoreDuration() const { return _restoreDuration.Get(); }
    int RestoreCount() const { return _restoreCount.Get(); }
    /// The name of the restore timer: ID() + "_timer".
    std::string TimerKey() const { return ID() + "_timer"; }

    /// Seconds left in the running cycle; 0 when none runs.
    float TimerRemaining() const { return _timerRemaining; }
    /// Raised whenever TimerRemaining changes hands (every tick, a bind, a removal).
    engine::Signal<float> OnTimerUpdated;

    /// 0 while MaxValue() is 0, else the base rule.
    int GetCountToSpawn(int amount) override;

    OverrideInfoInt _maxCount;
    OverrideInfoInt _restoreDuration;
    OverrideInfoInt _restoreCount;

protected:
    void OnSessionStart() override;
    void OnValueChanged(bool silent) override;

private:
    /// The database is initialised, or no tunable (the default included) reads it.
    bool TunablesReady() const;
    void OnDatabaseReady();
    /// Removes the timer or keeps a cycle running, as the balance asks.
    void KeepCycleInStep();
    void RestoreCycle();
    void RemoveTimer();
    void BindTimer(const std::shared_ptr<Timer>& timer);
    void StartRestoreTimer(float secondsPassed);
    /// `remainingSeconds` is 0 or negative: its magnitude is how long ago the cycle ended.
    void ProcessCompletedTimer(float remainingSeconds);
    void SetTimerRemaining(float seconds);
    engine::Task<> ReportRestore(int delta);

    float _timerRemaining = 0.0f;
    engine::Connection _timerCompleted;
    engine::Connection _timerUpdated;
    engine::Connection _databaseReady;
};

/// Reads Currency's fields, then "_maxCount", "_restoreDuration", "_restoreCount" in the
/// OverrideInfoInt form.
void ReadAsset(const engine::JsonReader& reader, RestorableCurrency& asset);

}
