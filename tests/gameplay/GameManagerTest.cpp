/*
 * Drives runs through the game manager and compares what comes out: event lines, analytics
 * reports, stored level data and the state reached. A typical test completes a level load, which
 * raises a restart, then launches, moves the vehicle with DriveTo and ends the run by a stop, an
 * exit, the finish or a restart. The event log and the level recorder grow as a test goes on, so
 * the log is cleared, or a count compared, around the step being checked. Loops whose cases need a
 * fresh start call TearDown and SetUp themselves, which replaces the fixture's objects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "economy/upgrades/UpgradeInfo.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "events/EventBus.h"
#include "events/GameStateChangedEvent.h"
#include "events/UpgradeLevelUpEvent.h"
#include "foundation/database/DatabaseController.h"
#include "foundation/services/AttemptTracker.h"
#include "gameplay/flow/GameStateHandler.h"
#include "gameplay/flow/RunInfoStorage.h"
#include "services/analytics/GameAnalyticsService.h"
#include "tests/gameplay/RunFlowFixture.h"
#include "tests/support/foundation/TestDatabase.h"

namespace snowsling::tests
{
namespace
{

using GameManagerTest = RunFlowTest;
using Kind = RecordingLevelAnalytics::Kind;

// The event names picked out of the log when a whole restart is compared. RunEndedEvent and
// LevelCompletedEvent are among them, so the comparison also fails if a restart raises either one
// unexpectedly.
const std::vector<std::string> kRunEvents = {
    "GameStateChangedEvent", "BestScoreChangedEvent", "ScoreChangedEvent",  "StopStateChangedEvent",
    "RestartEvent",          "RunEndedEvent",         "LevelCompletedEvent"};

// Builds the logged text of a RunEndedEvent. Level index and name are both id - 1, so id 1 gives
// LevelIndex=0,LevelName=0,ID=1. Batteries are fixed at 0 and the crash collider at "none", so it
// fits only runs without a pickup or a crash.
std::string RunEnded(int id, const char* type, int progress, int miniLevel)
{
    return std::string("RunEndedEvent runInfo={LevelIndex=") + std::to_string(id - 1) +
           ",LevelName=" + std::to_string(id - 1) + ",ID=" + std::to_string(id) + ",StartedType=" + type +
           ",Progress=" + std::to_string(progress) + ",MiniLevelID=" + std::to_string(miniLevel) +
           ",BatteriesCollected=0,CrashColliderName=\"none\"}";
}

// Each case completes two loads. The first goes to Slingshot with a cut only when the switch is on
// and an attempt has been counted; the second goes to Menu in all three cases, and its
// previousState shows where the first one ended.
TEST_F(GameManagerTest, TheFirstLevelLoadEntersMenuOrTheFlowTestsSlingshotThenRaisesANewRestart)
{
    struct Case
    {
        const char* name;
        bool flowTest;
        int totalAttempts;
        std::string firstState;
    };
    const Case cases[] = {
        {"plain", false, 3, "GameStateChangedEvent state=Menu previousState=Menu cut=false finish=false"},
        {"flow test, no attempt yet", true, 0,
         "GameStateChangedEvent state=Menu previousState=Menu cut=false finish=false"},
        {"flow test after an attempt", true, 1,
         "GameStateChangedEvent state=Slingshot previousState=Menu cut=true finish=false"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The second load at the end of a pass has used up the first restart, so the next case
        // needs a fixture of its own.
        TearDown();
        SetUp();
        if (c.flowTest)
        {
            // The manager reads the switch when it wakes, so it is made again over the database.
            AddTestDatabase("Settings", "id,value\nnewFlow,1\n", {"value"});
            DatabaseController::OnRemoteConfigReady("");
            Frames(1);
            // The old manager is switched off before the new one is made, so that one load is
            // answered by one manager: the list below expects each line once.
            manager->gameObject().SetActive(false);
            manager = &MakeManager();
        }
        // Set before the load, because the first restart picks its state during the load: with the
        // switch on, 0 attempts give Menu and 1 gives Slingshot.
        attempts.total = c.totalAttempts;
        events->Clear();

        levels->CompleteLoad();
        EXPECT_EQ(LinesOf(kRunEvents),
                  (std::vector<std::string>{c.firstState, "BestScoreChangedEvent score01=0 score=0",
                                            "ScoreChangedEvent score01=0 score=0",
                                            "StopStateChangedEvent stopped=true finished=false",
                                            "RestartEvent startType=New"}));

        // The first-restart test applies once per process.
        events->Clear();
        levels->CompleteLoad();
        // The log was cleared, so front() is the state line of the second load. Its previousState
        // is Slingshot for the third case and Menu for the other two.
        EXPECT_EQ(
            LinesOf({"GameStateChangedEvent"}).front(),
            "GameStateChangedEvent state=Menu previousState=" +
                std::string(c.firstState.find("Slingshot") != std::string::npos ? "Slingshot" : "Menu") +
                " cut=false finish=false");
    }
}

TEST_F(GameManagerTest, TheGameOverRestartEntersMenuAndRaisesARetryWithAnInterstitialUnlessAnOfferShowed)
{
    levels->CompleteLoad();
    for (bool offer : {false, true})
    {
        SCOPED_TRACE(offer ? "offer" : "no offer");
        // Both passes share one fixture, so the interstitials are counted as a difference. The
        // second pass reaches 30 again, which leaves the expected best-score line the same for
        // both.
        const int shownBefore = interstitials.shown;
        Launch();
        DriveTo({0, 0, 30});
        player->Stop(false);
        events->Clear();

        manager->Restart(false, false, offer);
        // The run's 30 has become the best score, with 0.3030303 = 30 / 99, while the current
        // score is already back at 0 before RestartEvent goes out.
        EXPECT_EQ(
            LinesOf(kRunEvents),
            (std::vector<std::string>{
                "GameStateChangedEvent state=Menu previousState=GameOver cut=false finish=false",
                "BestScoreChangedEvent score01=0.3030303 score=30", "ScoreChangedEvent score01=0 score=0",
                "StopStateChangedEvent stopped=true finished=false", "RestartEvent startType=Retry"}));
        EXPECT_EQ(interstitials.shown - shownBefore, offer ? 0 : 1);
        // The vehicle sits in the slingshot again.
        EXPECT_EQ(player->transform().parent(), &slingshot->transform());
        EXPECT_EQ(player->GetPosition(), engine::Vector3(0, 0, kSlingshotZ));
    }
}

// A state handler that writes the player's last state beside the new one. A line with Shop on both
// sides shows that the player had been told before the handler was called.
class RecordingHandler : public GameStateHandler
{
public:
    void SetState(GameState state) override
    {
        // The player controller hears of the state before the handlers.
        order->push_back(std::string("handler, player at ") + ToString(player->LastState()) + ": " +
                         ToString(state));
    }
    // Both pointers must be set before the level load that collects the handler, because SetState
    // uses them without a check.
    std::vector<std::string>* order = nullptr;
    PlayerController* player = nullptr;
};

// Hears of state changes through the event bus and writes to the same list as the handler and the
// observer, so that the order of the three routes can be compared.
struct BusListener
{
    void OnChanged(const GameStateChangedEvent& event)
    {
        order->push_back(std::string("bus: ") + ToString(event.state) + " from " +
                         ToString(event.previousState));
    }
    std::vector<std::string>* order = nullptr;
};

// One SetState reaches the collected handlers first, then the observers of OnStateChanged, then
// the bus. Setting the state that is already current is not filtered out: the second call runs all
// three routes again and the bus reports "Shop from Shop".
TEST_F(GameManagerTest, SettingTheCurrentStateAgainNotifiesEveryRouteAgainInOrder)
{
    std::vector<std::string> order;
    auto& handlerObject = engine::GameObject::Create("Handler");
    handlerObject.SetActive(false); // collected and called although inactive
    auto& handler = handlerObject.AddComponent<RecordingHandler>();
    handler.order = &order;
    handler.player = player;
    levels->CompleteLoad(); // collects the handlers
    const auto observer = manager->OnStateChanged.Connect(
        [&order](GameState state) { order.push_back(std::string("observer: ") + ToString(state)); });
    BusListener listener{&order};
    EventBus<>::Register(Bind<&BusListener::OnChanged>(&listener));
    // Drops what the load wrote, leaving the two SetState calls below with three lines each.
    order.clear();

    manager->SetState(GameState::Shop);
    manager->SetState(GameState::Shop);

    EXPECT_EQ(order, (std::vector<std::string>{"handler, player at Shop: Shop", "observer: Shop",
                                               "bus: Shop from Menu", "handler, player at Shop: Shop",
                                               "observer: Shop", "bus: Shop from Shop"}));
    // The binding refers to a local object, so it has to be removed before the test returns.
    EventBus<>::Deregister(Bind<&BusListener::OnChanged>(&listener));
}

// A vehicle outside the level ends its run without a call to Stop. The run had reached 30, yet it
// settles with score 0, leaves the best score at 0 and is reported as a failure.
TEST_F(GameManagerTest, AVehicleLeavingTheLevelSidewaysOrBehindSettlesWithScoreZero)
{
    // Half a unit beyond the width on either side, and half a unit behind z = 0.
    const engine::Vector3 exits[] = {{kWidth + 0.5f, 0, 40}, {-kWidth - 0.5f, 0, 40}, {0, 0, -0.5f}};
    for (const engine::Vector3& exit : exits)
    {
        SCOPED_TRACE(testing::Message() << "exit at " << exit.x << ", " << exit.z);
        TearDown();
        SetUp();
        levels->CompleteLoad();
        // Declared before the connection, whose callback writes to it, so that at the end of a
        // pass the connection is destroyed first.
        std::vector<GameOverInfo> thrown;
        const auto connection =
            manager->OnCoinsThrown.Connect([&thrown](GameOverInfo info) { thrown.push_back(info); });
        Launch();
        DriveTo({0, 0, 30});
        ASSERT_EQ(manager->Score(), 30.0f);

        DriveTo(exit);

        EXPECT_EQ(manager->State(), GameState::GameOver);
        EXPECT_TRUE(player->IsStopped());
        ASSERT_EQ(thrown.size(), 1u);
        EXPECT_EQ(thrown[0].Score, 0);
        // A score of 0 still pays one coin.
        EXPECT_EQ(thrown[0].CoinsCount, 1);
        EXPECT_EQ(processor->BestScore(), 0.0f);
        ASSERT_FALSE(GameAnalyticsService::LevelRecorder().reports.empty());
        EXPECT_EQ(GameAnalyticsService::LevelRecorder().reports.back().kind, Kind::Fail);
    }
}

// Order matters at the finish: the run record is sent while the old level is current, then the
// stored level moves on, and only then do listeners hear LevelCompletedEvent, so that they already
// find the next level.
TEST_F(GameManagerTest, FinishingStopsTheRunAndMovesTheStoredLevelBeforeLevelCompleted)
{
    levels->CompleteLoad();
    Launch();
    events->Clear();

    DriveTo({1, 0, kFinishZ + 0.5f});

    const std::vector<std::string> lines =
        LinesOf({"GameStateChangedEvent", "RunEndedEvent", "LevelCompletedEvent"});
    ASSERT_EQ(lines.size(), 3u);
    // The state event says finish=false even here. What marks the finish is StopStateChangedEvent
    // with finished=true, checked below.
    EXPECT_EQ(lines[0], "GameStateChangedEvent state=GameOver previousState=Play cut=false finish=false");
    // The record still carries mini-level 11, while the stored mini-level has gone back to 1 by
    // the end of the test.
    EXPECT_EQ(lines[1], RunEnded(1, "New", 100, 11));
    EXPECT_EQ(lines[2], "LevelCompletedEvent");
    // Gives the index of a line's first occurrence in the event log. A line that is not there
    // would give the log's size, but the ones passed in were taken from the log.
    const auto position = [this](const std::string& line) {
        return std::find(events->lines().begin(), events->lines().end(), line) - events->lines().begin();
    };
    // The recorded call is placed between two log indexes. With RunEndedEvent at index 4 and
    // LevelCompletedEvent at 7, for example, the values 5 to 7 pass: after the first line was
    // written and before the second.
    EXPECT_GT(static_cast<std::ptrdiff_t>(levels->nextLevelAtLine), position(lines[1]));
    EXPECT_LE(static_cast<std::ptrdiff_t>(levels->nextLevelAtLine), position(lines[2]));
    EXPECT_EQ(levels->calls, (std::vector<std::string>{"Finish", "NextLevel(false)"}));
    EXPECT_TRUE(events->Contains("StopStateChangedEvent stopped=true finished=true"));
    EXPECT_EQ(GameAnalyticsService::LevelRecorder().reports.back().kind, Kind::Completed);
    EXPECT_EQ(RunInfoStorage::GetSavedMiniLevel(), 1);

    // A later frame past the finish settles nothing more.
    DriveTo({1, 0, kFinishZ + 5});
    EXPECT_EQ(events->Count("LevelCompletedEvent"), 1u);
}

// The two restarts come from different steps. Restart raises Retry and asks for the next level;
// New follows when that load completes, which in this fixture happens when the test calls
// CompleteLoad.
TEST_F(GameManagerTest, AFinishThenTheGameOverRestartRaisesRetryThenNewOnceTheNextLevelLoaded)
{
    levels->CompleteLoad();
    Launch();
    // The vehicle is put exactly on the finish z, where the test above goes half a unit past it:
    // reaching the value is enough.
    DriveTo({0, 0, kFinishZ});
    events->Clear();

    manager->Restart(false, false, false);
    EXPECT_EQ(levels->calls.back(), "LoadLevel");
    levels->CompleteLoad();

    EXPECT_EQ(LinesOf({"RestartEvent"}),
              (std::vector<std::string>{"RestartEvent startType=Retry", "RestartEvent startType=New"}));
    // The completed load must not ask for another one, or the level would be loaded twice after a
    // finish.
    EXPECT_EQ(std::count(levels->calls.begin(), levels->calls.end(), "LoadLevel"), 1);
    EXPECT_EQ(RunInfoStorage::GetSavedPrevLevel(), 1);
}

// Walks through four restarts from the game. Only the one that interrupts a launched run is
// reported; a restart before a launch, after a stop or after a level load has no open run left to
// report.
TEST_F(GameManagerTest, ARestartFromTheGameReportsAnOpenRunOnceAsFailedWithProgressZero)
{
    levels->CompleteLoad();
    // Held by reference, so the sizes below keep counting: 2 after the first launch and its
    // restart, 4 after the next launch and its stop, 5 after the last launch, whose run gets no
    // end report.
    auto& reports = GameAnalyticsService::LevelRecorder().reports;

    // Before any launch there is no run to report.
    manager->Restart(true, true, false);
    EXPECT_EQ(events->Count("RunEndedEvent"), 0u);
    EXPECT_TRUE(events->Contains("RestartEvent startType=Restart"));
    EXPECT_EQ(levels->calls.back(), "Restart");

    Launch();
    DriveTo({0, 0, 30});
    events->Clear();
    manager->Restart(true, true, false);
    // Progress is 0 although the vehicle had reached 30: an abandoned run does not keep its
    // distance.
    EXPECT_EQ(LinesOf({"RunEndedEvent", "RestartEvent"}),
              (std::vector<std::string>{RunEnded(1, "Restart", 0, 1), "RestartEvent startType=Restart"}));
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].kind, Kind::Start);
    EXPECT_EQ(reports[1].kind, Kind::Fail);
    EXPECT_EQ(reports[1].info.Progress, 0.0f);
    EXPECT_EQ(reports[1].info.StartedType, LevelStartType::Restart);

    // A run that already ended is not reported again.
    Launch();
    DriveTo({0, 0, 30});
    player->Stop(false);
    events->Clear();
    manager->Restart(true, true, false);
    EXPECT_EQ(events->Count("RunEndedEvent"), 0u);
    EXPECT_EQ(reports.size(), 4u);

    // A level load during a run starts a new one: the abandoned run is not reported later.
    Launch();
    DriveTo({0, 0, 30});
    // The load closes the open run without a report, so the restart below finds nothing to fail
    // and the count stays at the launch's 5.
    levels->CompleteLoad();
    events->Clear();
    manager->Restart(true, true, false);
    EXPECT_EQ(events->Count("RunEndedEvent"), 0u);
    EXPECT_EQ(reports.size(), 5u);
}

// A launch event whose first argument is false must change nothing. The vehicle is moved
// afterwards to show that movement without a launch neither scores nor starts a run.
TEST_F(GameManagerTest, ARefusedLaunchStaysInSlingshotAndReportsNothing)
{
    levels->CompleteLoad();
    // A plain load ends in Menu, so the test enters Slingshot itself.
    manager->SetState(GameState::Slingshot);

    EventBus<>::Raise(LaunchedEvent(false, {0.0f, -1.0f}));
    DriveTo({0, 0, 30});

    EXPECT_EQ(manager->State(), GameState::Slingshot);
    EXPECT_TRUE(player->IsStopped());
    EXPECT_EQ(manager->Score(), 0.0f);
    EXPECT_TRUE(GameAnalyticsService::LevelRecorder().reports.empty());
}

TEST_F(GameManagerTest, ALaunchEntersPlayLaunchesTheVehicleAndReportsTheLevelStart)
{
    levels->CompleteLoad();
    // The event goes out straight after the load, with no pass through Slingshot, and is accepted.
    // Its two-part force reaches the player as a three-part one with z = 0.
    EventBus<>::Raise(LaunchedEvent(true, {0.25f, -0.5f}));

    EXPECT_EQ(manager->State(), GameState::Play);
    EXPECT_EQ(player->LastLaunchForce(), engine::Vector3(0.25f, -0.5f, 0.0f));
    const auto& reports = GameAnalyticsService::LevelRecorder().reports;
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].kind, Kind::Start);
    EXPECT_EQ(reports[0].info.MiniLevelID, 1);
    EXPECT_EQ(reports[0].info.CrashColliderName, "none");
}

// The load passes the level's car number to the sled module under the player. Without a level it
// still calls the module, with an empty optional, so a module has to cope with having no car.
TEST_F(GameManagerTest, TheSledModuleGetsTheLevelsCarAndWithoutALevelNoCarAndNoFault)
{
    auto& sled = engine::GameObject::Create("Sled", &player->transform()).AddComponent<FakeSledModule>();
    level->Car = 3;
    levels->CompleteLoad();
    ASSERT_EQ(sled.cars.size(), 1u);
    EXPECT_EQ(sled.cars[0], std::optional<int>(3));

    // A level that failed to load: nothing divides by zero, nothing throws.
    levels->level = nullptr;
    levels->CompleteLoad();
    ASSERT_EQ(sled.cars.size(), 2u);
    EXPECT_EQ(sled.cars[1], std::nullopt);
    // Without a level the length falls back to the slingshot's z plus 1. The figures agree on a
    // length of 3: 1.5 / 3 = 0.5 here, and 2.5 / 3 = 0.8333333 in the score event below.
    EXPECT_EQ(manager->GetLevelLenght(), kSlingshotZ + 1.0f);
    EXPECT_EQ(manager->GetProgress01ForWorldZ(1.5f), 0.5f);
    Launch();
    DriveTo({0, 0, 2.5f});
    EXPECT_EQ(manager->State(), GameState::Play);
    EXPECT_TRUE(events->Contains("ScoreChangedEvent score01=0.8333333 score=2.5"));
    player->Stop(false);
    EXPECT_EQ(manager->State(), GameState::GameOver);
}

// Two records of the last level exist side by side: the overall index, which decides whether the
// mini-level is kept, and the order index the attempt tracker stores for itself.
TEST_F(GameManagerTest, TheStoredPreviousLevelIsTheOverallIndexAndNotTheAttemptTrackersKey)
{
    // The two indexes differ, so a value saved under the wrong key shows up in the checks below.
    levels->overallIndex = 7;
    levels->orderIndex = 2;
    AttemptTracker tracker(*levels);
    tracker.Start();
    // The stored level equals the one about to load, which is what lets mini-level 5 survive. When
    // 8 is loaded later, it differs from the stored 7 and the mini-level goes back to 1.
    RunInfoStorage::SavePrevLevel(7);
    RunInfoStorage::SaveMiniLevel(5);

    levels->CompleteLoad(); // the same level again keeps its mini-level
    EXPECT_EQ(manager->GetRunInfo(0.0f).MiniLevelID, 5);
    Launch(); // an attempt, counted by the tracker under its own key
    EXPECT_EQ(LocalStorage::GetInt(RunInfoStorage::PREV_LEVEL_KEY), 7);
    EXPECT_EQ(LocalStorage::GetInt(AttemptTracker::KEY_LAST_PLAYED_INDEX), 2);
    EXPECT_EQ(tracker.TotalAttempts(), 1);

    levels->overallIndex = 8;
    levels->CompleteLoad(); // another level starts again at mini-level 1
    EXPECT_EQ(LocalStorage::GetInt(RunInfoStorage::PREV_LEVEL_KEY), 8);
    EXPECT_EQ(RunInfoStorage::GetSavedMiniLevel(), 1);
    tracker.Dispose();
}

// A crash does not end the run by itself. The collider's name stays in the run record until Stop,
// goes out with the final report and is then dropped, so that the next run starts with "none".
TEST_F(GameManagerTest, ACrashNamesItsColliderInTheRunRecordUntilTheRunEnds)
{
    levels->CompleteLoad();
    Launch();
    auto& tree = engine::GameObject::Create("Tree");
    auto& collider = tree.AddComponent<engine::BoxCollider>();
    player->Crash(engine::Vector3::zero, &collider);
    EXPECT_TRUE(events->Contains("PlayerCrushEvent"));
    EXPECT_EQ(manager->GetRunInfo(1.0f).CrashColliderName, "Tree");

    player->Stop(false);
    EXPECT_EQ(GameAnalyticsService::LevelRecorder().reports.back().info.CrashColliderName, "Tree");
    // Cleared only after the report was made: the report checked above still holds "Tree".
    EXPECT_EQ(manager->GetRunInfo(1.0f).CrashColliderName, "none");
}

// A level-up shows its tier 1.25 s after the event and returns to Menu after 4.25 s. A second
// event within that time does not queue: it finishes the first level-up at once, then starts its
// own.
TEST_F(GameManagerTest, ALevelUpShowsTheTierThenReturnsToMenuAndASecondOneCompletesTheFirstAtOnce)
{
    std::vector<std::string> applied;
    // Makes a tier on an inactive object and notes each time it is applied, with " fx" added when
    // the flag is true, so "first fx" means the first tier was applied with effects.
    const auto tier = [&applied](const char* name) -> UpgradeInfo& {
        auto& object = engine::GameObject::Create(name);
        object.SetActive(false);
        auto& info = object.AddComponent<UpgradeInfo>();
        // Release lets the subscription outlive the temporary connection, which would otherwise
        // end with this statement.
        info.OnApplied
            .Connect([&applied, name](bool fx) { applied.push_back(std::string(name) + (fx ? " fx" : "")); })
            .Release();
        return info;
    };
    UpgradeInfo& first = tier("first");
    UpgradeInfo& second = tier("second");
    levels->CompleteLoad();
    events->Clear();

    EventBus<>::Raise(UpgradeLevelUpEvent(&first, "", nullptr));
    EXPECT_EQ(manager->State(), GameState::LevelUp);
    Frames(30); // 0.5 s: the tier is not shown yet
    EXPECT_TRUE(applied.empty());

    EventBus<>::Raise(UpgradeLevelUpEvent(&second, "", nullptr));
    // No frame has run since the second event, so the first tier was applied inside Raise. The
    // Menu line in the log below comes from that early completion.
    EXPECT_EQ(applied, std::vector<std::string>{"first fx"});
    EXPECT_EQ(LinesOf({"GameStateChangedEvent"}),
              (std::vector<std::string>{
                  "GameStateChangedEvent state=LevelUp previousState=Menu cut=false finish=false",
                  "GameStateChangedEvent state=Menu previousState=LevelUp cut=false finish=false",
                  "GameStateChangedEvent state=LevelUp previousState=Menu cut=false finish=false"}));

    // The waits count from the second event: these 90 frames end 1.5 s after it, though 2 s after
    // the first one.
    Frames(90); // 1.5 s: shown after 1.25 s
    EXPECT_EQ(applied, (std::vector<std::string>{"first fx", "second fx"}));
    EXPECT_EQ(manager->State(), GameState::LevelUp);
    Frames(180); // 4.5 s in all: back to the menu after 4.25 s
    EXPECT_EQ(manager->State(), GameState::Menu);
}

// Keeps the callback instead of running it, so the test decides when the offer is answered by
// calling pending.
class DeferredOffer : public engine::Behaviour, public IHillHelperController
{
public:
    void TryProposeOffer(std::function<void()> callback) override { pending = std::move(callback); }
    std::function<void()> pending;
};

// Stop settles the run and enters GameOver at once, but OnStopped is held back until the offer
// calls back. It then carries the vehicle's position and the main camera's forward direction, or
// plain forward when there is no main camera.
TEST_F(GameManagerTest, TheEndOfARunWaitsForTheOffersAnswerAndCarriesTheCamerasDirection)
{
    struct Case
    {
        const char* name;
        bool mainCamera;
        engine::Vector3 direction;
    };
    const Case cases[] = {{"no camera", false, engine::Vector3::forward},
                          {"main camera turned right", true, engine::Vector3::right}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.mainCamera)
        {
            auto& cameraObject = engine::GameObject::Create("Camera");
            cameraObject.SetTag("MainCamera");
            cameraObject.AddComponent<engine::Camera>();
            // A turn of 90 degrees about y takes forward to right, the direction this case
            // expects.
            cameraObject.transform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
        }
        auto& offer = engine::GameObject::Create("HillHelper").AddComponent<DeferredOffer>();
        manager->SetHillHelperController(&offer);
        struct Stopped
        {
            bool finish;
            engine::Vector3 position;
            engine::Vector3 direction;
        };
        std::vector<Stopped> stopped;
        const auto connection = manager->OnStopped.Connect(
            [&stopped](bool finish, engine::Vector3 position, engine::Vector3 direction) {
                stopped.push_back({finish, position, direction});
            });
        levels->CompleteLoad();
        Launch();
        DriveTo({3, 0, 30});

        player->Stop(false);
        EXPECT_EQ(manager->State(), GameState::GameOver); // settled before the offer
        EXPECT_TRUE(stopped.empty());
        ASSERT_TRUE(offer.pending);
        offer.pending();

        ASSERT_EQ(stopped.size(), 1u);
        EXPECT_FALSE(stopped[0].finish);
        EXPECT_EQ(stopped[0].position, engine::Vector3(3, 0, 30));
        // Compared with a tolerance, because a direction that went through a rotation carries
        // rounding errors.
        EXPECT_NEAR((stopped[0].direction - c.direction).magnitude(), 0.0f, 1e-5f);
    }
}

// Keeps each distance it is given, so a test sees how often the fog was updated as well as the
// values.
class RecordingFog : public engine::Behaviour, public IFogController
{
public:
    void UpdateDensity(float distance) override { distances.push_back(distance); }
    std::vector<float> distances;
};

TEST_F(GameManagerTest, TheFogFollowsTheDistanceLeftToTheFinish)
{
    auto& fog = engine::GameObject::Create("Fog").AddComponent<RecordingFog>();
    manager->SetFogController(&fog);
    levels->CompleteLoad();
    Launch();
    DriveTo({0, 0, 30});
    DriveTo({0, 0, 20}); // not further: no update

    // Each value is the distance left to the finish plus 1: first with nothing driven, then at 30.
    // Going back to 20 adds no entry, because the fog follows the furthest point reached.
    EXPECT_EQ(fog.distances, (std::vector<float>{kFinishZ + 1.0f, kFinishZ - 30.0f + 1.0f}));
}

}
}
