/*
 * Drives a currency that refills itself by timed cycles, then the config that decides from which
 * level tickets count. Two pieces of saved state matter: the balance in LocalStorage and the
 * running timer in the timers manager, each under its own key. A test that imitates a returning
 * player plants both before it builds the currency, which then settles the cycles that passed.
 * After that, spending, rewards and stepped frames show when a cycle starts, keeps running or is
 * removed. Tunables are fixed numbers in most tests and database cells in the early-read test,
 * where they change once the database is ready.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "economy/currencies/RestorableCurrency.h"
#include "economy/currencies/TicketsFeatureConfig.h"
#include "engine/core/DateTime.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "foundation/database/DatabaseController.h"
#include "foundation/storage/LocalStorage.h"
#include "foundation/timers/Timer.h"
#include "foundation/timers/TimersManager.h"
#include "services/analytics/GameAnalyticsService.h"
#include "tests/support/foundation/TestDatabase.h"
#include "tests/support/game/GameTest.h"

namespace snowsling
{
namespace
{

// The currency is given only the first key, yet its timer is found under the second, the same text
// followed by "_timer". Change both together, or the planted timers will not be picked up.
constexpr const char* kKey = "_test_tickets";
constexpr const char* kTimerKey = "_test_tickets_timer";

class RestorableCurrencyTest : public tests::LoggedGameTest
{
protected:
    /// Tickets of maximum `max`, `count` per cycle of `duration` s, named "Tickets".
    std::shared_ptr<RestorableCurrency> Make(int max, int duration, int count)
    {
        auto tickets = std::make_shared<RestorableCurrency>();
        tickets->SetID(kKey);
        tickets->SetName("Tickets");
        // The default equals the maximum, so with nothing stored a player starts full: Make(5,
        // 600, 1) reads 5 and needs no timer.
        tickets->SetDefault(OverrideInfoInt(false, max, {}));
        tickets->_maxCount = OverrideInfoInt(false, max, {});
        tickets->_restoreDuration = OverrideInfoInt(false, duration, {});
        tickets->_restoreCount = OverrideInfoInt(false, count, {});
        // The connection is kept in the fixture, because the updates of interest arrive long after
        // this function has returned.
        _timerUpdates =
            tickets->OnTimerUpdated.Connect([this](float seconds) { timerUpdates.push_back(seconds); });
        return tickets;
    }

    /// A restore cycle that ended `overdueSeconds` ago, as the timers manager finds it after
    /// loading the saved timers.
    static void SavedCycleEndedAgo(float duration, float overdueSeconds)
    {
        // The last argument is the start time. For a duration of 600 s and 1900 s overdue the
        // timer started 2500 s ago and therefore ended 1900 s ago.
        auto timer = std::make_shared<Timer>(
            kTimerKey, duration, engine::DateTime::Now().AddSeconds(-(duration + overdueSeconds)));
        // Brings the timer up to the present before it is handed over, so that the currency meets
        // a cycle that has already ended.
        timer->Update(engine::DateTime::Now());
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_TRUE(TimersManager::Add(timer));
    }

    // The remaining seconds from each timer update, in the order they arrived; the last entry
    // tells whether a removal was announced.
    std::vector<float> timerUpdates;

private:
    engine::Connection _timerUpdates;
};

/// Duration 600 s, 1 per cycle, maximum 5, reopened 1900 s after the running cycle ended.
struct CatchUpCase
{
    int balance;
    int expected;
    bool nextCycle;
    // Seconds left in the next cycle, or 0 when the balance is full and no cycle runs.
    float nextCycleSeconds;
};

class RestorableCurrencyCatchUpTest : public RestorableCurrencyTest,
                                      public ::testing::WithParamInterface<CatchUpCase>
{
};

TEST_P(RestorableCurrencyCatchUpTest, CyclesThatEndedWhileClosedAreCaughtUpToTheMaximum)
{
    const CatchUpCase& c = GetParam();
    LocalStorage::SetInt(kKey, c.balance);
    // Four cycles have ended: the saved one, plus three whole ones in the 1900 s since (3 x 600 =
    // 1800). The 100 s left over belong to the next cycle, which has 500 s to go. From 0 the
    // balance reaches 4 and that cycle runs on; from 1 it reaches 5 and stops.
    SavedCycleEndedAgo(600.0f, 1900.0f);
    auto tickets = Make(5, 600, 1);

    EXPECT_EQ(tickets->Value(), c.expected);
    std::shared_ptr<Timer> next = Timer::TryGet(kTimerKey);
    ASSERT_EQ(next != nullptr, c.nextCycle);
    EXPECT_FLOAT_EQ(tickets->TimerRemaining(), c.nextCycleSeconds);
    // No timer object exists at the maximum; TimerRemaining has then already been checked to read
    // 0.
    if (next)
    {
        EXPECT_FLOAT_EQ(next->SecondsRemaining(), c.nextCycleSeconds);
    }

    // The whole catch-up is reported as one transaction, not one per cycle. Going from 0 to 4
    // gives "4 Tickets from timer", with amount 4 and balance 4.
    const auto& reports = GameAnalyticsService::EconomyRecorder().transactions;
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].buttonID(), "restore_timer");
    EXPECT_EQ(reports[0].buttonName(), std::to_string(c.expected - c.balance) + " Tickets from timer");
    EXPECT_EQ(reports[0].location(), "global");
    ASSERT_EQ(reports[0].entries().size(), 1u);
    EXPECT_EQ(reports[0].entries()[0].type, TransactionType::earn);
    EXPECT_EQ(reports[0].entries()[0].currency, "Tickets");
    EXPECT_EQ(reports[0].entries()[0].amount, c.expected - c.balance);
    EXPECT_EQ(reports[0].entries()[0].balance, c.expected);
    EXPECT_EQ(reports[0].entries()[0].reason, "restore_timer_passed");
}

INSTANTIATE_TEST_SUITE_P(Balances, RestorableCurrencyCatchUpTest,
                         ::testing::Values(
                             // 1 + 4 cycles reaches the maximum: the rest is dropped, no next cycle.
                             CatchUpCase{1, 5, false, 0.0f},
                             // The next cycle ends where it would have: 100 s into it.
                             CatchUpCase{0, 4, true, 500.0f}));

TEST_F(RestorableCurrencyTest, SpendingStartsOneFullCycleThatFurtherSpendsLeaveRunning)
{
    auto tickets = Make(5, 600, 1);
    EXPECT_EQ(tickets->Value(), 5);
    // A full balance has nothing to restore, so no timer may exist before the first spend.
    EXPECT_EQ(Timer::TryGet(kTimerKey), nullptr);

    tickets->SubValue(1);
    ASSERT_NE(Timer::TryGet(kTimerKey), nullptr);
    EXPECT_FLOAT_EQ(tickets->TimerRemaining(), 600.0f);
    Frames(120, 0.5f); // 60 s
    tickets->SubValue(1);
    // A second spend that restarted the cycle would read 600 here. The tolerance allows for the
    // frame steps.
    EXPECT_NEAR(tickets->TimerRemaining(), 540.0f, 1.0f);

    // A completion on time adds one and starts a full cycle.
    Frames(1082, 0.5f); // 601 s since the first spend
    // Two spends and one restored ticket: 5 - 2 + 1 = 4. That is still below the maximum, so the
    // next cycle begins straight away.
    EXPECT_EQ(tickets->Value(), 4);
    EXPECT_NEAR(tickets->TimerRemaining(), 600.0f, 1.5f);

    // A reward to the maximum removes the timer and says so.
    tickets->AddValue(3);
    EXPECT_EQ(Timer::TryGet(kTimerKey), nullptr);
    EXPECT_EQ(tickets->TimerRemaining(), 0.0f);
    // Listeners must get a final 0, or a countdown on screen would stay at its last value after
    // the timer is gone.
    EXPECT_EQ(timerUpdates.back(), 0.0f);
    EXPECT_EQ(tickets->Value(), 7); // above the maximum: never lowered
}

// A restore cycle in which one of the two values is not positive.
struct UnsoundCycle
{
    int duration;
    int count;
};

class RestorableCurrencyUnsoundTest : public RestorableCurrencyTest,
                                      public ::testing::WithParamInterface<UnsoundCycle>
{
};

TEST_P(RestorableCurrencyUnsoundTest, ZeroDurationOrCountRefillsNothingAndDropsTheTimer)
{
    const UnsoundCycle& c = GetParam();
    // A balance of 2 leaves room below the maximum of 5, so the missing refill can only come from
    // the rejected cycle, not from a full balance.
    LocalStorage::SetInt(kKey, 2);
    SavedCycleEndedAgo(600.0f, 1900.0f);
    auto tickets = Make(5, c.duration, c.count);

    EXPECT_EQ(tickets->Value(), 2);
    EXPECT_EQ(Timer::TryGet(kTimerKey), nullptr);
    EXPECT_EQ(tickets->TimerRemaining(), 0.0f);
    EXPECT_TRUE(log->Contains(engine::LogType::Warning,
                              "[RestorableCurrency] _test_tickets: restore duration " +
                                  std::to_string(c.duration) + " s and count " + std::to_string(c.count) +
                                  " must both be above 0; nothing refills"));
    tickets->SubValue(1);
    // The balance is below the maximum and time passes, which would normally start a cycle. With
    // these values the spend must not create a timer either.
    Frames(3, 1.0f);
    EXPECT_EQ(tickets->Value(), 1);
    EXPECT_EQ(Timer::TryGet(kTimerKey), nullptr);
}

// Each row breaks one value and leaves the other valid; -5 shows that a negative duration is
// treated like zero.
INSTANTIATE_TEST_SUITE_P(MissingCells, RestorableCurrencyUnsoundTest,
                         ::testing::Values(UnsoundCycle{0, 1}, UnsoundCycle{600, 0}, UnsoundCycle{-5, 1}));

// Anything may read the tickets before the database is ready; their tunables then read 0.
struct EarlyReadCase
{
    const char* what;
    bool stored; // a balance of 2 was stored, with a cycle running (600 s, 100 s in)
    int earlyValue; // what the early read sees
    int readyValue; // the balance once the database is ready
    float remaining; // the running cycle once the database is ready
};

class RestorableCurrencyEarlyReadTest : public RestorableCurrencyTest,
                                        public ::testing::WithParamInterface<EarlyReadCase>
{
};

TEST_P(RestorableCurrencyEarlyReadTest, ReadBeforeTheDatabaseKeepsTheRunningCycleAndTheBalance)
{
    const EarlyReadCase& c = GetParam();
    if (c.stored)
    {
        LocalStorage::SetInt(kKey, 2);
        // Started 100 s ago out of 600 s, so this cycle is still running with 500 s left, unlike
        // the overdue ones above.
        auto timer = std::make_shared<Timer>(kTimerKey, 600.0f, engine::DateTime::Now().AddSeconds(-100.0));
        timer->Update(engine::DateTime::Now());
        ASSERT_TRUE(TimersManager::Add(timer));
    }
    // Make supplies the id, the name and the listener; its zeros are replaced by database cells
    // before the balance is first read.
    auto tickets = Make(0, 0, 0);
    // Points a tunable at the "value" column of a row in the data set "Tickets". These names must
    // match the table added below.
    const auto fromDatabase = [](const char* row) {
        return OverrideInfoInt(true, 0, {"Tickets", row, "value"});
    };
    tickets->SetDefault(fromDatabase("max_count"));
    tickets->_maxCount = fromDatabase("max_count");
    tickets->_restoreDuration = fromDatabase("restore_duration");
    tickets->_restoreCount = fromDatabase("restore_count");

    // Duration and count read 0 at this point, as in the unsound cycles, but here the zeros are
    // only provisional: dropping the timer now would cost the player 100 s of progress.
    EXPECT_EQ(tickets->Value(), c.earlyValue);
    ASSERT_EQ(Timer::TryGet(kTimerKey) != nullptr, c.stored) << "the early read left the timer alone";

    // The table has to be in place before the ready call, and the frame after that call lets the
    // currency take up the new values.
    tests::AddTestDatabase("Tickets", "id,value\nmax_count,5\nrestore_duration,600\nrestore_count,1\n",
                           {"value"});
    DatabaseController::OnRemoteConfigReady("");
    Frames(1);
    // With nothing stored the balance follows the default, so a new player goes from 0 to 5. A
    // stored 2 stays 2, as its cycle has not ended.
    EXPECT_EQ(tickets->Value(), c.readyValue);
    EXPECT_EQ(tickets->ShownValue(), c.readyValue);
    std::shared_ptr<Timer> timer = Timer::TryGet(kTimerKey);
    ASSERT_EQ(timer != nullptr, c.remaining > 0.0f) << "a cycle runs below the maximum only";
    if (timer)
    {
        EXPECT_NEAR(timer->SecondsRemaining(), c.remaining, 1.0f);
    }
    EXPECT_NEAR(tickets->TimerRemaining(), c.remaining, 1.0f);
    // The fallback of -1 tells a missing entry from a stored 0: an early read that saved its 0
    // would fix a new player at an empty balance.
    EXPECT_EQ(LocalStorage::GetInt(kKey, -1), c.stored ? 2 : -1) << "nothing stored on the player's behalf";
}

INSTANTIATE_TEST_SUITE_P(Players, RestorableCurrencyEarlyReadTest,
                         ::testing::Values(EarlyReadCase{"a stored balance and a running cycle", true, 2, 2,
                                                         500.0f},
                                           // The default is the maximum, which only the database knows; at 0
                                           // a first spend would be refused and a full cycle started.
                                           EarlyReadCase{"a new player", false, 0, 5, 0.0f}));

struct TicketsCase
{
    // Without the header line, which the test puts in front; a row may be left out to check how a
    // missing cell reads.
    const char* rows; // the rows of the data set "Tickets"
    int level;
    bool active;
    int reward;
};

class TicketsFeatureConfigTest : public tests::GameTest, public ::testing::WithParamInterface<TicketsCase>
{
};

TEST_P(TicketsFeatureConfigTest, RemoteSwitchFormsDecideFromWhichLevelTicketsCount)
{
    const TicketsCase& c = GetParam();
    tests::AddTestDatabase("Tickets", std::string("id,value\n") + c.rows, {"value"});
    DatabaseController::OnRemoteConfigReady("");
    Frames(1);
    // Created only after the database is ready, so the component never sees the provisional
    // values.
    auto& config = engine::GameObject::Create("tickets").AddComponent<TicketsFeatureConfig>();
    EXPECT_EQ(config.IsActiveOnLevel(c.level), c.active);
    // The reward passes through the same level check: with start level 3 and a reward of 5, level
    // 2 pays 0 and level 3 pays 5.
    EXPECT_EQ(config.GetLevelCompleteReward(c.level), c.reward);
}

// The first two rows sit on either side of the start level, which itself counts as active. The row
// without a reward cell is active and pays 0.
INSTANTIATE_TEST_SUITE_P(
    Forms, TicketsFeatureConfigTest,
    ::testing::Values(TicketsCase{"activity,1\nstart_level,3\ntickets_for_level_complete,5\n", 2, false, 0},
                      TicketsCase{"activity,1\nstart_level,3\ntickets_for_level_complete,5\n", 3, true, 5},
                      // Any value but 0 switches it on.
                      TicketsCase{"activity,2\nstart_level,3\ntickets_for_level_complete,5\n", 4, true, 5},
                      TicketsCase{"activity,-1\nstart_level,1\n", 1, true, 0},
                      TicketsCase{"activity,0\nstart_level,1\ntickets_for_level_complete,5\n", 10, false, 0},
                      // A missing switch reads 0: off.
                      TicketsCase{"start_level,1\ntickets_for_level_complete,5\n", 10, false, 0},
                      // A negative reward pays nothing.
                      TicketsCase{"activity,1\nstart_level,1\ntickets_for_level_complete,-4\n", 2, true, 0}));

}
}
