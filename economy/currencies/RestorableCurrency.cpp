/*
 * Refills a currency over time by keeping its balance and one named timer in step. Session start,
 * a balance change and the database becoming ready all lead to KeepCycleInStep, which drops the
 * timer at or above the maximum and otherwise has RestoreCycle take up the existing timer or start
 * a new one. A finished timer reaches ProcessCompletedTimer, which adds the gain of the cycles
 * that have ended and starts the next one if there is still room. Until the tunables can be read,
 * the timer is left alone.
 */
#include "economy/currencies/RestorableCurrency.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/assets/JsonReader.h"
#include "engine/async/Async.h"
#include "engine/core/Debug.h"
#include "engine/core/text/Format.h"
#include "foundation/database/DatabaseController.h"
#include "foundation/storage/LocalStorage.h"
#include "foundation/timers/Timer.h"
#include "services/analytics/GameAnalyticsService.h"

namespace snowsling
{

namespace
{

// Caps a gain while it is still a double, so that its conversion to a 64-bit integer stays in
// range and adding an int balance to it cannot overflow.
constexpr std::int64_t kMaxBalance = std::numeric_limits<int>::max();

}

int RestorableCurrency::GetCountToSpawn(int amount)
{
    if (MaxValue() == 0)
        return 0;
    return Currency::GetCountToSpawn(amount);
}

void RestorableCurrency::OnSessionStart()
{
    Currency::OnSessionStart();
    if (TunablesReady())
    {
        KeepCycleInStep();
        return;
    }
    // The connection holds only a weak pointer, so waiting for the database does not keep the
    // currency alive.
    const std::weak_ptr<PrefsInt> weak = weak_from_this();
    _databaseReady = DatabaseController::OnInitialized().Connect([weak] {
        if (auto self = weak.lock())
            static_cast<RestorableCurrency&>(*self).OnDatabaseReady();
    });
}

void RestorableCurrency::OnValueChanged(bool silent)
{
    Currency::OnValueChanged(silent);
    if (TunablesReady())
        KeepCycleInStep();
}

bool RestorableCurrency::TunablesReady() const
{
    return DatabaseController::IsInitialized() ||
           (!defaultInfo().IsEnabled() && !_maxCount.IsEnabled() && !_restoreDuration.IsEnabled() &&
            !_restoreCount.IsEnabled());
}

void RestorableCurrency::OnDatabaseReady()
{
    // Loaded before the database knew the default: hold the real one, as a later load would.
    if (!LocalStorage::HasKey(ID()))
    {
        SetValueInMemory(Default());
        Update(true);
    }
    KeepCycleInStep();
}

void RestorableCurrency::KeepCycleInStep()
{
    if (Value() >= MaxValue())
    {
        RemoveTimer();
        return;
    }
    RestoreCycle();
}

void RestorableCurrency::RestoreCycle()
{
    // A missing remote cell reads 0: a cycle of no length or no gain would divide by zero or
    // run for nothing, so nothing refills until the values are sound.
    if (RestoreDuration() <= 0 || RestoreCount() <= 0)
    {
        engine::Debug::LogWarning(engine::Format("[RestorableCurrency] {0}: restore duration {1} s and count "
                                                 "{2} must both be above 0; nothing refills",
                                                 ID(), RestoreDuration(), RestoreCount()));
        RemoveTimer();
        return;
    }
    // A timer already under this key is taken up, not restarted, so a balance change below the
    // maximum leaves the countdown as it is. One that has already run out is settled at once.
    if (std::shared_ptr<Timer> timer = Timer::TryGet(TimerKey()))
    {
        BindTimer(timer);
        if (timer->SecondsRemaining() <= 0.0f)
            ProcessCompletedTimer(timer->SecondsRemaining());
        return;
    }
    StartRestoreTimer(0.0f);
}

void RestorableCurrency::RemoveTimer()
{
    _timerCompleted.Disconnect();
    _timerUpdated.Disconnect();
    Timer::Remove(TimerKey());
    SetTimerRemaining(0.0f);
}

void RestorableCurrency::BindTimer(const std::shared_ptr<Timer>& timer)
{
    const std::weak_ptr<PrefsInt> weak = weak_from_this();
    _timerCompleted.Disconnect();
    _timerUpdated.Disconnect();
    _timerCompleted = timer->OnCompleted.Connect([weak](float remaining) {
        if (auto self = weak.lock())
            static_cast<RestorableCurrency&>(*self).ProcessCompletedTimer(remaining);
    });
    _timerUpdated = timer->OnUpdated.Connect([weak](float remaining) {
        if (auto self = weak.lock())
            static_cast<RestorableCurrency&>(*self).SetTimerRemaining(remaining);
    });
    SetTimerRemaining(timer->SecondsRemaining());
}

void RestorableCurrency::StartRestoreTimer(float secondsPassed)
{
    Timer::Remove(TimerKey());
    // Time already spent in the new cycle shortens it: a 600 s duration with 250 s passed starts
    // at 350 s. The floor keeps the length above zero.
    const float duration = std::max(static_cast<float>(RestoreDuration()) - secondsPassed, 0.001f);
    BindTimer(Timer::Start(TimerKey(), duration));
}

void RestorableCurrency::ProcessCompletedTimer(float remainingSeconds)
{
    // The finished timer goes before the balance changes; otherwise a KeepCycleInStep run by that
    // change would find it under the key and process the same completion again.
    _timerCompleted.Disconnect();
    _timerUpdated.Disconnect();
    Timer::Remove(TimerKey());
    const int duration = RestoreDuration();
    const int count = RestoreCount();
    if (duration <= 0 || count <= 0)
    {
        RestoreCycle(); // warns and removes what is left
        return;
    }

    // In 64 bits and in doubles: a clock that jumped years ahead must not overflow the count.
    double cycles = 1.0;
    double leftover = remainingSeconds;
    if (remainingSeconds <= 0.0f)
    {
        // With a 600 s duration, -1500 gives 1 + floor(2.5) = 3 cycles and 300 s left over, which
        // count towards the next cycle.
        const double overdue = -static_cast<double>(remainingSeconds);
        cycles += std::floor(overdue / duration);
        leftover = std::fmod(overdue, static_cast<double>(duration));
    }
    const double gained = std::min(cycles * count, static_cast<double>(kMaxBalance));
    const std::int64_t old = Value();
    // From a balance of 1 with a maximum of 5, a gain of 6 is capped to a balance of 5, and the
    // reported delta is 4.
    const std::int64_t capped = std::min<std::int64_t>(old + static_cast<std::int64_t>(gained), MaxValue());
    // Never lowers a balance that a reward lifted above the maximum.
    const std::int64_t balance = std::max(old, capped);
    const int delta = static_cast<int>(balance - old);
    SetValue(static_cast<int>(balance));
    ReportRestore(delta).Forget();
    // The balance change may already have started a full cycle through OnValueChanged;
    // StartRestoreTimer replaces it with one shortened by the leftover.
    if (Value() < MaxValue())
        StartRestoreTimer(static_cast<float>(leftover));
}

void RestorableCurrency::SetTimerRemaining(float seconds)
{
    _timerRemaining = seconds;
    OnTimerUpdated.Invoke(seconds);
}

engine::Task<> RestorableCurrency::ReportRestore(int delta)
{
    // Holds the currency alive across the wait, because Name() and *this are used after it.
    const std::shared_ptr<PrefsInt> keepAlive = shared_from_this();
    co_await engine::Async::WaitUntil([] { return GameAnalyticsService::IsReady(); });
    VirtualCurrencyTransactionAnalyticsData data(
        "restore_timer", engine::Format("{0} {1} from timer", delta, Name()), "global");
    data.AddTransaction(TransactionType::earn, delta, *this, "restore_timer_passed");
    GameAnalyticsService::Economy().VirtualCurrencyTransaction(std::move(data));
}

void ReadAsset(const engine::JsonReader& reader, RestorableCurrency& asset)
{
    // The cast picks Currency's overload; without it this function would call itself.
    ReadAsset(reader, static_cast<Currency&>(asset));
    reader.Read("_maxCount", asset._maxCount);
    reader.Read("_restoreDuration", asset._restoreDuration);
    reader.Read("_restoreCount", asset._restoreCount);
}

}
