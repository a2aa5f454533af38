/*
 * Drives the services that count sessions, attempts and playtime, keep the first launch date and
 * supply the time, then compares their getters with what they left in LocalStorage. Events, frames
 * and a controlled clock take the place of a running game, and a restart is imitated by making a
 * second service over the same storage. Stored values therefore have to be in place before a
 * service loads them: the attempt tracker and the clock offset load when constructed, the playtime
 * and launch date services at Start. A last test covers looking up rewards by ID, which needs none
 * of that state.
 */
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/text/Culture.h"
#include "engine/core/text/Format.h"
#include "engine/di/ContainerBuilder.h"
#include "engine/di/ObjectResolver.h"
#include "events/EventBus.h"
#include "events/GameStateChangedEvent.h"
#include "events/LevelLoadingEndEvent.h"
#include "foundation/services/AppLifecycleService.h"
#include "foundation/services/AttemptTracker.h"
#include "foundation/services/GameRewardsRegistry.h"
#include "foundation/services/ILevelsProgressionTracker.h"
#include "foundation/services/IRewardSource.h"
#include "foundation/services/LevelSessionTracker.h"
#include "foundation/services/PlayerProvider.h"
#include "foundation/services/PlaytimeService.h"
#include "foundation/services/SystemTimeProvider.h"
#include "foundation/services/TimeProviderCheatOffset.h"
#include "foundation/storage/LocalStorage.h"
#include "tests/support/game/GameTest.h"

namespace snowsling
{
namespace
{

using engine::DateTime;
using engine::DateTimeKind;
using engine::LogType;
using engine::TimeSpan;

// Tests write the fields directly, even while a tracker is alive, and the tracker sees the new
// index at its next event. Both indexes count from 0, while session counts are kept by level
// number: overall index 4 is level 5.
class FakeProgression final : public ILevelsProgressionTracker
{
public:
    int OverallLevelIndex() const override { return overallLevelIndex; }
    int LevelIndex() const override { return levelIndex; }

    int overallLevelIndex = 0;
    int levelIndex = 0;
};

// The first state is the one being entered and the one that attempts are counted by; a change with
// Play in second place adds nothing.
void RaisePlay()
{
    EventBus<>::Raise(GameStateChangedEvent(GameState::Play, GameState::Slingshot, false, false));
}

// The zeros do not choose the level that gets the session: the tracker takes it from the
// progression, so this same event can count for level 5 or 6.
void RaiseLevelLoaded()
{
    EventBus<>::Raise(LevelLoadingEndEvent(0, 0));
}

class CoreServicesTest : public tests::LoggedGameTest
{
protected:
    // The time is pinned after the base set-up, so each test body starts from it and can compare
    // stored dates as exact strings.
    void SetUp() override
    {
        LoggedGameTest::SetUp();
        clock.SetUtcNow(DateTime(2026, 12, 18, 9, 30, 0, DateTimeKind::Utc));
    }

    // Developer mode is read once, so it must be stored before anything asks for it.
    static void EnableDeveloperMode() { LocalStorage::SetInt("dev", 1); }

    FakeProgression progression;
};

TEST_F(CoreServicesTest, RootScopeRegistrationsResolveAndRunTheirEntryPoints)
{
    engine::ContainerBuilder builder;
    builder.RegisterInstance(progression).As<ILevelsProgressionTracker>();
    builder.Register<PlaytimeService>().AsImplementedInterfaces();
    builder.Register<TimeProviderCheatOffset>();
    builder.Register<SystemTimeProvider>().As<ITimeProvider>();
    builder.Register<AppLifecycleService>().AsImplementedInterfaces();
    builder.Register<LevelSessionTracker>().AsImplementedInterfaces();
    builder.Register<PlayerProvider>().AsImplementedInterfaces();
    builder.Register<AttemptTracker>().AsImplementedInterfaces();
    std::unique_ptr<engine::ObjectResolver> container = builder.Build();

    // The provider is registered under its interface alone, so the test reaches the concrete type
    // through a cast. Comparing addresses then proves that the provider and the container share
    // one offset object, without which the SetOffset call below would not move the provider's
    // time.
    auto* timeProvider = dynamic_cast<SystemTimeProvider*>(&container->Resolve<ITimeProvider>());
    ASSERT_NE(timeProvider, nullptr);
    EXPECT_EQ(&timeProvider->CheatOffset(), &container->Resolve<TimeProviderCheatOffset>());
    EXPECT_EQ(container->TryResolve<SystemTimeProvider>(), nullptr) << "answers for ITimeProvider only";
    EXPECT_EQ(container->Resolve<IPlayerProvider>().Player(), nullptr) << "no player entity is registered";
    container->Resolve<TimeProviderCheatOffset>().SetOffset(TimeSpan(1, 0, 0, 0));
    EXPECT_EQ(timeProvider->UtcNow(), clock.UtcNow().AddDays(1));

    // Initialise ran at build; start runs with the first frame.
    RaiseLevelLoaded();
    // The progression still has overall index 0, so the session belongs to level 1.
    EXPECT_EQ(container->Resolve<ILevelSessionTracker>().GetSessionsOnLevel(1), 1);
    EXPECT_FALSE(LocalStorage::HasKey(AppLifecycleService::FIRST_LAUNCH_DAY_KEY));
    Frames(1);
    EXPECT_EQ(LocalStorage::GetString(AppLifecycleService::FIRST_LAUNCH_DAY_KEY),
              clock.UtcNow().ToString("o"));
    RaisePlay();
    auto& attempts = container->Resolve<IAttemptTracker>();
    EXPECT_EQ(attempts.CurrentLevelAttempts(), 1);

    Frames(3);
    // No frame runs between this reading and the disposal, so the saved total must equal it.
    const float playtime = container->Resolve<IPlaytimeService>().TotalPlaytime();
    EXPECT_GT(playtime, 0.0f);
    container->Dispose();
    EXPECT_FLOAT_EQ(LocalStorage::GetFloat(PlaytimeService::PLAYTIME_KEY), playtime) << "disposal saves";
    RaisePlay();
    EXPECT_EQ(LocalStorage::GetInt(AttemptTracker::KEY_TOTAL_ATTEMPTS), 1) << "disposal unsubscribes";
}

TEST_F(CoreServicesTest, FirstLaunchDateIsStoredInTheUtcFormAndKeptOnTheNextStart)
{
    AppLifecycleService first;
    first.Start();
    EXPECT_EQ(LocalStorage::GetString(AppLifecycleService::FIRST_LAUNCH_DAY_KEY),
              "2026-12-18T09:30:00.0000000Z");
    EXPECT_EQ(first.FirstLaunchDate(), DateTime(2026, 12, 18, 9, 30, 0, DateTimeKind::Utc));
    EXPECT_EQ(first.FirstLaunchDate().Kind(), DateTimeKind::Utc);

    // Had the second start stored the current time again, the date would now read 2026-12-21 at
    // 11:30.
    clock.Advance(TimeSpan(3, 2, 0, 0));
    AppLifecycleService second;
    second.Start();
    EXPECT_EQ(second.FirstLaunchDate(), first.FirstLaunchDate());
    EXPECT_EQ(second.TimeSinceFirstLaunch(), TimeSpan(3, 2, 0, 0));
    EXPECT_EQ(LocalStorage::GetString(AppLifecycleService::FIRST_LAUNCH_DAY_KEY),
              "2026-12-18T09:30:00.0000000Z");
    EXPECT_TRUE(log->messages.empty());
}

TEST_F(CoreServicesTest, OlderStoredDatesAreConvertedToUtcOnce)
{
    // Text without a zone is taken as device time, so 09:30 becomes 07:30 UTC. An explicit offset
    // wins over the device's: 09:30 at +05:00 is 04:30 UTC. The Z form keeps its time but is still
    // rewritten, because it lacks the seven fractional digits. The dotted date puts the day first
    // and is read under the German culture.
    struct Case
    {
        const char* stored;
        const char* deviceCulture;
        const char* expected;
    };
    // The device is two hours east of Greenwich.
    const std::vector<Case> cases = {
        {"12/18/2026 09:30:00", "", "2026-12-18T07:30:00.0000000Z"},
        {"12/18/2026 9:30:00 AM", "en-US", "2026-12-18T07:30:00.0000000Z"},
        {"18.12.2026 21:30:00", "de-DE", "2026-12-18T19:30:00.0000000Z"},
        {"2026-12-18T09:30:00", "", "2026-12-18T07:30:00.0000000Z"},
        {"2026-12-18T09:30:00.5+05:00", "", "2026-12-18T04:30:00.5000000Z"},
        {"2026-12-18T09:30:00Z", "", "2026-12-18T09:30:00.0000000Z"},
    };
    clock.SetUtcOffset(TimeSpan(2, 0, 0));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stored);
        engine::Application::SetDeviceCulture(c.deviceCulture);
        log->Clear();
        LocalStorage::SetString(AppLifecycleService::FIRST_LAUNCH_DAY_KEY, c.stored);

        AppLifecycleService service;
        service.Start();
        EXPECT_EQ(LocalStorage::GetString(AppLifecycleService::FIRST_LAUNCH_DAY_KEY), c.expected);
        EXPECT_EQ(service.FirstLaunchDate().ToString("o"), c.expected);
        EXPECT_TRUE(log->Contains(LogType::Log, "[UserProfile] Migrated legacy date to UTC."));

        log->Clear();
        AppLifecycleService next;
        next.Start();
        EXPECT_EQ(next.FirstLaunchDate(), service.FirstLaunchDate());
        EXPECT_TRUE(log->messages.empty()) << "the next start finds the UTC form";
    }
}

TEST_F(CoreServicesTest, UnreadableFirstLaunchDateBecomesNow)
{
    // A key that exists but holds an empty string counts as unreadable and logs a warning, unlike
    // an absent key, which is filled in silently. The last date fails in either order, as neither
    // 32 nor 18 is a month.
    for (const char* stored : {"", "not a date", "2026-13-40T09:30:00Z", "32/18/2026 09:30:00"})
    {
        SCOPED_TRACE(stored);
        log->Clear();
        LocalStorage::SetString(AppLifecycleService::FIRST_LAUNCH_DAY_KEY, stored);
        AppLifecycleService service;
        service.Start();
        EXPECT_EQ(LocalStorage::GetString(AppLifecycleService::FIRST_LAUNCH_DAY_KEY),
                  "2026-12-18T09:30:00.0000000Z");
        EXPECT_EQ(log->Count(LogType::Warning), 1u);
        EXPECT_FALSE(log->Contains(LogType::Log, "[UserProfile] Migrated legacy date to UTC."));
    }
}

TEST_F(CoreServicesTest, OnlyTheFirstLevelLoadOfARunIsCounted)
{
    progression.overallLevelIndex = 4;
    {
        LevelSessionTracker tracker(progression);
        tracker.Initialize();
        RaiseLevelLoaded();
        // Moving to another level before the second load means that a wrongly counted session
        // would appear under level 6, which is checked as well as level 5.
        progression.overallLevelIndex = 5;
        RaiseLevelLoaded();
        tracker.Dispose();
        EXPECT_EQ(tracker.GetSessionsOnLevel(5), 1);
        EXPECT_EQ(tracker.GetSessionsOnLevel(6), 0);
    }
    EXPECT_EQ(LocalStorage::GetInt("level_session_count_5"), 1);

    LevelSessionTracker nextRun(progression);
    nextRun.Initialize();
    nextRun.Dispose();
    RaiseLevelLoaded();
    EXPECT_EQ(nextRun.GetSessionsOnLevel(6), 0) << "a disposed tracker no longer counts";

    LevelSessionTracker thirdRun(progression);
    thirdRun.Initialize();
    // The disposed nextRun is still in scope and uses the same key, so a count of 1 also shows
    // that it did not react to this load.
    RaiseLevelLoaded();
    EXPECT_EQ(thirdRun.GetSessionsOnLevel(6), 1);
}

TEST_F(CoreServicesTest, SessionsFromLevelSumUpToTheCurrentLevelNumber)
{
    LocalStorage::SetInt("level_session_count_1", 2);
    LocalStorage::SetInt("level_session_count_2", 3);
    LocalStorage::SetInt("level_session_count_3", 5);
    progression.overallLevelIndex = 1; // level number 2
    LevelSessionTracker tracker(progression);

    // With level 2 as the current one, starting from 1 gives 2 + 3 = 5 and starting from 2 gives
    // 3. Level 3 lies beyond the current level, so its stored 5 is left out and a start there
    // gives 0. Starts below 1, down to INT_MIN, give the same sum as 1.
    const std::vector<std::pair<int, int>> cases = {{1, 5}, {2, 3},       {3, 0},
                                                    {0, 5}, {INT_MIN, 5}, {INT_MAX, 0}};
    for (const auto& [from, expected] : cases)
        EXPECT_EQ(tracker.GetSessionsFromLevel(from), expected) << "from " << from;
}

TEST_F(CoreServicesTest, AttemptsCountPerLevelPartAndOverall)
{
    // No last played index is stored, so the level and mini counts start at 0 while the total
    // carries on from 10.
    LocalStorage::SetInt(AttemptTracker::KEY_TOTAL_ATTEMPTS, 10);
    LocalStorage::SetInt("prev_level", 7);
    progression.levelIndex = 2;
    AttemptTracker tracker(progression);
    tracker.Start();

    struct Step
    {
        const char* what;
        void (*action)(AttemptTracker&, FakeProgression&);
        int level;
        int mini;
        int total;
    };
    // The steps share one tracker and build on each other, so their order matters. The total goes
    // 10, 13, 14, 15 and no reset lowers it. The mini reset leaves the level count at 3, so the
    // next play gives 4 and 1; a play on another level index restarts both at 1.
    const std::vector<Step> steps = {
        {"three plays",
         [](AttemptTracker&, FakeProgression&) {
             for (int i = 0; i < 3; ++i)
                 RaisePlay();
         },
         3, 3, 13},
        {"other states do not count",
         [](AttemptTracker&, FakeProgression&) {
             for (GameState state : {GameState::Menu, GameState::Slingshot, GameState::GameOver})
                 EventBus<>::Raise(GameStateChangedEvent(state, GameState::Play, false, false));
         },
         3, 3, 13},
        {"mini reset", [](AttemptTracker& t, FakeProgression&) { t.ResetCurrentMiniAttempts(); }, 3, 0, 13},
        {"play after mini reset", [](AttemptTracker&, FakeProgression&) { RaisePlay(); }, 4, 1, 14},
        {"another level index",
         [](AttemptTracker&, FakeProgression& p) {
             p.levelIndex = 3;
             RaisePlay();
         },
         1, 1, 15},
        {"reset", [](AttemptTracker& t, FakeProgression&) { t.ResetCurrentAttempts(); }, 0, 0, 15},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        step.action(tracker, progression);
        EXPECT_EQ(tracker.CurrentLevelAttempts(), step.level);
        EXPECT_EQ(tracker.CurrentMiniLevelAttempts(), step.mini);
        EXPECT_EQ(tracker.TotalAttempts(), step.total);
        // Storage is compared after each step, before Dispose, so the counts must be written as
        // they change and not just at the end.
        EXPECT_EQ(LocalStorage::GetInt(AttemptTracker::KEY_CURRENT_LVL_ATTEMPTS), step.level);
        EXPECT_EQ(LocalStorage::GetInt(AttemptTracker::KEY_CURRENT_MINI_LVL_ATTEMPTS), step.mini);
        EXPECT_EQ(LocalStorage::GetInt(AttemptTracker::KEY_TOTAL_ATTEMPTS), step.total);
    }
    EXPECT_EQ(LocalStorage::GetInt(AttemptTracker::KEY_LAST_PLAYED_INDEX), 3);
    EXPECT_EQ(LocalStorage::GetInt("prev_level"), 7) << "the game manager's key is left alone";

    tracker.Dispose();
    RaisePlay();
    EXPECT_EQ(tracker.TotalAttempts(), 15);
}

TEST_F(CoreServicesTest, AttemptsAreReloadedForTheSameLevelAndRestartForAnother)
{
    LocalStorage::SetInt(AttemptTracker::KEY_LAST_PLAYED_INDEX, 4);
    LocalStorage::SetInt(AttemptTracker::KEY_CURRENT_LVL_ATTEMPTS, 6);
    LocalStorage::SetInt(AttemptTracker::KEY_CURRENT_MINI_LVL_ATTEMPTS, 2);
    LocalStorage::SetInt(AttemptTracker::KEY_TOTAL_ATTEMPTS, 30);

    progression.levelIndex = 4;
    // Start is not called here: reloading or restarting the counts is the constructor's work, and
    // so is storing the new level index and the zeroed count.
    const AttemptTracker same(progression);
    EXPECT_EQ(same.CurrentLevelAttempts(), 6);
    EXPECT_EQ(same.CurrentMiniLevelAttempts(), 2);
    EXPECT_EQ(same.TotalAttempts(), 30);

    progression.levelIndex = 0;
    const AttemptTracker moved(progression);
    EXPECT_EQ(moved.CurrentLevelAttempts(), 0);
    EXPECT_EQ(moved.CurrentMiniLevelAttempts(), 0);
    EXPECT_EQ(moved.TotalAttempts(), 30);
    EXPECT_EQ(LocalStorage::GetInt(AttemptTracker::KEY_LAST_PLAYED_INDEX), 0);
    EXPECT_EQ(LocalStorage::GetInt(AttemptTracker::KEY_CURRENT_LVL_ATTEMPTS), 0);

    LocalStorage::DeleteKey(AttemptTracker::KEY_LAST_PLAYED_INDEX);
    // The previous tracker stored 0, so 6 is put back to make a wrong reload visible. The current
    // level index is 0, so if an absent index read as 0 it would match and bring the 6 back.
    LocalStorage::SetInt(AttemptTracker::KEY_CURRENT_LVL_ATTEMPTS, 6);
    const AttemptTracker fresh(progression);
    EXPECT_EQ(fresh.CurrentLevelAttempts(), 0) << "an absent index reads as -1, which no level has";
}

TEST_F(CoreServicesTest, DeveloperOffsetMovesUtcNowAndSurvivesARestart)
{
    {
        TimeProviderCheatOffset offset;
        const SystemTimeProvider provider(offset);
        EXPECT_EQ(provider.UtcNow(), clock.UtcNow());
        offset.SetOffset(TimeSpan(1, 0, 0, 0));
        EXPECT_EQ(provider.UtcNow(), clock.UtcNow().AddDays(1));
        EXPECT_EQ(provider.UtcNow().Kind(), DateTimeKind::Utc);
    }
    // A tick is 100 nanoseconds, so a day is 86,400 seconds times 10,000,000 ticks. The value is
    // kept as text.
    EXPECT_EQ(LocalStorage::GetString(TimeProviderCheatOffset::OffsetTicksKey), "864000000000");
    TimeProviderCheatOffset restarted;
    EXPECT_EQ(restarted.Offset(), TimeSpan(1, 0, 0, 0));
    EXPECT_EQ(SystemTimeProvider(restarted).UtcNow(), clock.UtcNow().AddDays(1));

    // Negative offsets survive storage too: -36,000,000,000 ticks are -3,600 seconds, or one hour
    // back.
    restarted.SetOffset(TimeSpan(-36'000'000'000));
    EXPECT_EQ(TimeProviderCheatOffset().Offset(), TimeSpan::FromHours(-1));
}

TEST_F(CoreServicesTest, BadOrExtremeOffsetsNeverThrow)
{
    // The whole text has to be a plain integer, with no leading space, trailing letter or
    // fraction. The last entry has 20 digits and does not fit in 64 bits. Each of them reads as no
    // offset.
    for (const char* stored : {"", "abc", "12x", " 12", "1.5", "99999999999999999999"})
    {
        LocalStorage::SetString(TimeProviderCheatOffset::OffsetTicksKey, stored);
        EXPECT_EQ(TimeProviderCheatOffset().Offset(), TimeSpan::Zero) << '"' << stored << '"';
    }
    TimeProviderCheatOffset offset;
    const SystemTimeProvider provider(offset);
    // Adding these offsets would leave the range of DateTime, so the sum is held at its nearest
    // end.
    offset.SetOffset(TimeSpan::MaxValue);
    EXPECT_EQ(provider.UtcNow(), DateTime::MaxValue);
    offset.SetOffset(TimeSpan::MinValue);
    EXPECT_EQ(provider.UtcNow(), DateTime::MinValue);
}

TEST_F(CoreServicesTest, PlaytimeAutoSavesEveryMinuteOfGameTime)
{
    EnableDeveloperMode();
    LocalStorage::SetFloat(PlaytimeService::PLAYTIME_KEY, 100.0f);
    engine::Time::SetTimeScale(0.5f);
    // This frame passes before Start, so its quarter second must not be counted; otherwise the
    // first save would give 220.25.
    Frames(1, 0.25f);
    PlaytimeService service;
    service.Start();
    EXPECT_TRUE(log->Contains(LogType::Log, "[PlaytimeService] Started. Initial playtime: 100.00s"));

    // Half speed: a minute of game time takes 480 frames of a quarter second.
    Frames(479, 0.25f);
    EXPECT_FLOAT_EQ(LocalStorage::GetFloat(PlaytimeService::PLAYTIME_KEY), 100.0f) << "not a game minute yet";
    // The 479 frames made 59.875 seconds of game time, and this one completes the minute. The
    // interval follows game time but the sum does not: 480 frames of 0.25 unscaled seconds add 120
    // to the loaded 100.
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(LocalStorage::GetFloat(PlaytimeService::PLAYTIME_KEY), 220.0f)
        << "unscaled seconds count";
    EXPECT_TRUE(log->Contains(
        LogType::Log, "[PlaytimeService] Data persisted to LocalStorage. Total accumulated: 220.00s"));
    EXPECT_TRUE(
        log->Contains(LogType::Log, "[PlaytimeService] Periodic auto-save completed. Total: 220.00s"));
    // A save moves the session's seconds into the total and starts the session again from 0.
    // Without that the next save would add the first 120 seconds twice and give 460 instead of
    // 340.
    EXPECT_FLOAT_EQ(service.SessionPlaytime(), 0.0f);

    Frames(480, 0.25f);
    EXPECT_FLOAT_EQ(LocalStorage::GetFloat(PlaytimeService::PLAYTIME_KEY), 340.0f) << "and again";
    service.Dispose();
}

TEST_F(CoreServicesTest, PlaytimeSavesOnFocusLossQuitAndDispose)
{
    EnableDeveloperMode();
    struct Case
    {
        const char* what;
        void (*trigger)(PlaytimeService&);
        bool saves;
        const char* logged;
    };
    // Each case runs its own service for four frames of half a second, so a trigger that saves
    // adds 2.0 to the total. A null text means that no message is checked for that trigger.
    const std::vector<Case> cases = {
        {"focus lost", [](PlaytimeService&) { engine::Application::NotifyFocus(false); }, true,
         "[PlaytimeService] Application lost focus. Triggering save."},
        {"focus gained", [](PlaytimeService&) { engine::Application::NotifyFocus(true); }, false, nullptr},
        {"dispose", [](PlaytimeService& s) { s.Dispose(); }, true,
         "[PlaytimeService] Disposed and final data saved."},
        // Last: the quit notice is delivered once per process.
        {"quit", [](PlaytimeService&) { engine::Application::Shutdown(); }, true, nullptr},
    };
    float stored = 0.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        PlaytimeService service;
        Frames(1, 0.5f);
        service.Start();
        EXPECT_FLOAT_EQ(service.TotalPlaytime(), stored) << "loads what the previous run saved";
        Frames(4, 0.5f);
        // Clearing the log just before the trigger ties the messages found below to it.
        log->Clear();
        c.trigger(service);
        if (c.saves)
            stored += 2.0f;
        EXPECT_FLOAT_EQ(LocalStorage::GetFloat(PlaytimeService::PLAYTIME_KEY), stored);
        if (c.logged != nullptr)
        {
            EXPECT_TRUE(log->Contains(LogType::Log, c.logged));
        }
        if (c.saves)
        {
            EXPECT_TRUE(log->Contains(LogType::Log,
                                      engine::Format("[PlaytimeService] Data persisted to LocalStorage. "
                                                     "Total accumulated: {0:F2}s",
                                                     stored)));
        }
        // After the dispose case this is a second call on the same service, so Dispose has to put
        // up with being repeated.
        service.Dispose();
        // The total is read back because the call above can save as well: after focus gained,
        // storage goes from 2.0 to 4.0 here, and the next service must load that.
        stored = LocalStorage::GetFloat(PlaytimeService::PLAYTIME_KEY);
    }
}

TEST_F(CoreServicesTest, PlaytimeNeverOverwritesTheTotalWithLess)
{
    LocalStorage::SetFloat(PlaytimeService::PLAYTIME_KEY, 50.0f);
    {
        PlaytimeService neverStarted;
        // Time passes without Start, so a Dispose that saved regardless would replace the 50 with
        // a few frames' worth of seconds.
        Frames(10);
        neverStarted.Dispose();
    }
    EXPECT_FLOAT_EQ(LocalStorage::GetFloat(PlaytimeService::PLAYTIME_KEY), 50.0f)
        << "nothing was loaded, so nothing may be written";

    Frames(30);
    PlaytimeService service;
    service.Start();
    EXPECT_EQ(log->Count(LogType::Log), 0u) << "outside developer mode nothing is logged";
    // The unscaled clock starts again, below the moment the service started from.
    engine::Time::ResetForTests();
    // The service loaded 50, so 60 acts as a marker: it stays if nothing is written and is
    // replaced if a save happens.
    LocalStorage::SetFloat(PlaytimeService::PLAYTIME_KEY, 60.0f);
    engine::Application::NotifyFocus(false);
    EXPECT_FLOAT_EQ(LocalStorage::GetFloat(PlaytimeService::PLAYTIME_KEY), 60.0f)
        << "unscaled time 0: no save";
    // The clock is now above 0 but still below the service's starting moment. The negative
    // difference counts as 0, so the save writes the loaded 50 + 0 over the marker.
    Frames(1);
    engine::Application::NotifyFocus(false);
    EXPECT_FLOAT_EQ(LocalStorage::GetFloat(PlaytimeService::PLAYTIME_KEY), 50.0f)
        << "never grows by less than 0";
    service.Dispose();
}

// ID returns a view into the reward's own string, so the view is good only while the reward lives.
class Reward final : public IRewardSource
{
public:
    explicit Reward(std::string id) : _id(std::move(id)) {}
    std::string_view ID() const override { return _id; }

private:
    std::string _id;
};

TEST(GameRewardsRegistryTest, FindsTheFirstSourceWithExactlyThatID)
{
    // The registry is given plain pointers to these locals. They are declared before it and so
    // outlive it.
    Reward coins("coins"), firstGems("gems"), secondGems("gems");
    GameRewardsRegistry registry;
    EXPECT_EQ(registry.GetRewardByID("coins"), nullptr);
    // The null entry comes first, so each lookup has to step over it before reaching a match. For
    // the two rewards called gems, the order of the list decides.
    registry.SetRewards({nullptr, &coins, &firstGems, &secondGems});
    EXPECT_EQ(registry.GetRewardByID("coins"), &coins);
    EXPECT_EQ(registry.GetRewardByID("gems"), &firstGems);
    // These differ from a stored ID by case, a missing letter, a trailing space or being empty, so
    // the comparison must be exact and an unknown ID gives null.
    for (const char* missing : {"Coins", "coin", "coins ", ""})
        EXPECT_EQ(registry.GetRewardByID(missing), nullptr) << '"' << missing << '"';
}

}
}
