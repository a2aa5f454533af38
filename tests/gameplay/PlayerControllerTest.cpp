/*
 * Builds a vehicle with the fixture, takes it through launch, stop, crash and restart, and checks
 * what its controller announces and in what order. The usual path is Vehicle(), a step or two to
 * let it start, LaunchWith() to leave the stopped state, then fixed steps or direct calls. Results
 * are read from the controller, from recorded events and from `hooks`, the list the recording
 * modules write to. Tests that loop over cases rebuild the world by hand, so pointers such as
 * `controller` change with each Vehicle().
 */
#include "gameplay/player/PlayerController.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "events/EventBus.h"
#include "events/StopStateChangedEvent.h"
#include "gameplay/input/InputManager.h"
#include "gameplay/player/PlayerPhysicsBody.h"
#include "gameplay/rider/Ragdoll.h"
#include "gameplay/vehicle/GroundChecker.h"
#include "tests/gameplay/PlayerFixture.h"
#include "tests/support/MathAssertions.h"
#include "tests/support/game/EventRecorder.h"

namespace snowsling
{
namespace
{

using tests::PlayerTest;

// The first step, counted from the launch, at which the stop test runs: the fixed step that
// begins 1 s of game time after the launch (steps of 0.02 s; the launch falls between frames).
constexpr int kFirstTestedStep = 51;

class PlayerControllerTest : public PlayerTest
{
protected:
    /// Steps one at a time; the step at which the vehicle stopped, or -1 when not by `limit`.
    int StepsUntilStopped(int limit)
    {
        // Call it right after LaunchWith(): a vehicle not yet launched is already stopped and
        // would give 1. The check follows the step, so the result counts the step that caused the
        // stop.
        for (int step = 1; step <= limit; ++step)
        {
            Step();
            if (controller->IsStopped())
                return step;
        }
        return -1;
    }
};

struct StopCase
{
    const char* name;
    engine::Vector3 position;
    bool gravity;
    engine::Vector3 velocity;
    int stoppedAtStep;
};

TEST_F(PlayerControllerTest, TheStopTestWaitsASecondThenStopsSlowVehiclesNearGroundAndSkipsOneAirborneStep)
{
    // Rows without gravity keep the set velocity. Near the ground the limit is on the squared
    // speed: sqrt(1.99) squared gives 1.99 and stops, while (1, 0, 1) gives 1 + 1 = 2 and does
    // not. In the air 0.5 stops and 0.95 does not.
    const StopCase cases[] = {
        {"resting on the ground", {0, 0.25f, 0}, true, {0, 0, 0}, kFirstTestedStep},
        {"near ground, |v|^2 1.99", {0, 0.6f, 0}, false, {std::sqrt(1.99f), 0, 0}, kFirstTestedStep},
        {"near ground, |v|^2 2.0", {0, 0.6f, 0}, false, {1, 0, 1}, -1},
        // The first frame's SetCrashed arms the crash delay, so one airborne at-rest step passes.
        {"airborne, slower than the threshold", {0, 50, 0}, false, {0.5f, 0, 0}, kFirstTestedStep + 1},
        {"airborne, at the threshold", {0, 50, 0}, false, {0, 0, 0.95f}, -1},
    };
    for (const StopCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Ground();
        Vehicle(c.position, c.gravity);
        // The first frame arms the crash delay that the airborne row counts on, so it has to run
        // before the launch.
        Step(2);
        LaunchWith(c.velocity);
        EXPECT_EQ(StepsUntilStopped(kFirstTestedStep + 10), c.stoppedAtStep);
        // Ends this case's world and starts a new one. SetUp() follows even the last row, because
        // GoogleTest still runs its own TearDown() after the test body.
        TearDown();
        SetUp();
    }
}

TEST_F(PlayerControllerTest, EveryCrashSwitchSkipsTheNextAirborneAtRestStepOnce)
{
    for (const bool crash : {false, true})
    {
        SCOPED_TRACE(crash ? "crashed in the air" : "no crash");
        Ground();
        Vehicle({0, 50, 0}, false);
        Step(2);
        // Slow in the air at the first tested step: the delay armed by the first frame is used up.
        LaunchWith({0.5f, 0, 0});
        // Step 51 is the first stop test and uses up the armed delay, so the vehicle still runs
        // although 0.5 is slow enough to stop.
        Step(kFirstTestedStep);
        ASSERT_FALSE(controller->IsStopped());
        // Speeds up at once, since one more slow step would stop the vehicle. At speed 3 it keeps
        // running, now with no delay armed.
        body->SetVelocity({0, 0, 3});
        Step(5);
        ASSERT_FALSE(controller->IsStopped());

        if (crash)
            controller->Crash(engine::Vector3::zero, nullptr);
        // Slow again: without a crash the next step stops it; after a crash that step is skipped
        // and the following one stops it.
        body->SetVelocity({0.5f, 0, 0});
        Step();
        EXPECT_EQ(controller->IsStopped(), !crash);
        Step();
        EXPECT_TRUE(controller->IsStopped());
        TearDown();
        SetUp();
    }
}

// Records the stop's announcements in one list, in the order they come.
struct StopOrder
{
    void OnStopState(const StopStateChangedEvent& e)
    {
        log->push_back(std::string("StopStateChangedEvent ") + (e.stopped ? "true " : "false ") +
                       (e.finished ? "true" : "false"));
    }
    // Not owned, and must be set before the handler is registered: OnStopState() writes through it
    // unchecked.
    std::vector<std::string>* log = nullptr;
};

TEST_F(PlayerControllerTest,
       StopAnnouncesThenReportsThenTellsTheModulesOnceAndKeepsTheVelocityOnlyAtTheFinish)
{
    for (const bool finish : {false, true})
    {
        SCOPED_TRACE(finish ? "finish" : "no finish");
        Vehicle({0, 50, 0}, false);
        Step(2);
        // Shares the modules' list, so event, signal and module hook form one sequence whose order
        // can be compared.
        StopOrder order{&hooks};
        EventBus<>::Register(Bind<&StopOrder::OnStopState>(&order));
        controller->OnStopped
            .Connect([this](bool f) { hooks.push_back(f ? "OnStopped(true)" : "OnStopped(false)"); })
            .Release();
        LaunchWith({0, 0, 4});
        Step();
        hooks.clear();

        // The second call finds the vehicle already stopped and must add nothing: three entries
        // are expected, not six.
        controller->Stop(finish);
        controller->Stop(finish);
        const std::vector<std::string> expected = {
            finish ? "StopStateChangedEvent true true" : "StopStateChangedEvent true false",
            finish ? "OnStopped(true)" : "OnStopped(false)", "Active.OnStop"};
        EXPECT_EQ(hooks, expected);
        EXPECT_TRUE(
            engine::tests::Near(body->velocity(), finish ? engine::Vector3(0, 0, 4) : engine::Vector3::zero));
        // `order` lives for one pass of the loop while the bus holds its address, so it must be
        // taken off before the pass ends.
        EventBus<>::Deregister(Bind<&StopOrder::OnStopState>(&order));
        TearDown();
        SetUp();
    }
}

TEST_F(PlayerControllerTest, ASecondCrashDoesNothing)
{
    Vehicle({0, 50, 0}, false);
    Step(2);
    tests::EventRecorder events;
    std::vector<engine::Collider*> reported;
    controller->OnCrashed
        .Connect([this, &reported](engine::Collider* c) {
            reported.push_back(c);
            hooks.push_back("OnCrashed");
        })
        .Release();
    LaunchWith({0, 0, 4});
    hooks.clear();

    // The two calls differ in both arguments, so a second crash that got through would show as a
    // null entry in `reported`.
    controller->Crash({1, 0, 0}, hull);
    controller->Crash({2, 0, 0}, nullptr);
    EXPECT_TRUE(controller->IsCrashed());
    EXPECT_EQ(reported, std::vector<engine::Collider*>{hull});
    EXPECT_EQ(hooks, (std::vector<std::string>{"OnCrashed", "Active.OnCrash"}));
    EXPECT_EQ(events.Count("CrashStateChangedEvent"), 1u);
    EXPECT_FALSE(controller->IsStopped()) << "a crash does not end the run";
    // Without a ragdoll the vehicle's own body stays the one the game follows.
    EXPECT_EQ(controller->ActualPhysicsBody(), physicsBody);
    EXPECT_EQ(events.Count("PhysicsBodyChangedEvent"), 0u);
}

TEST_F(PlayerControllerTest, ACrashHandsTheRunToTheRagdollsBodyAndARestartTakesItBack)
{
    Ground();
    Vehicle({0, 0.25f, 0});
    // The rider: one bone with its own body, off (kinematic, collider disabled) until the crash.
    engine::GameObject& rider = engine::GameObject::Create("Rider", &controller->transform());
    rider.SetLayer(6);
    rider.transform().SetLocalPosition({0, 1, 0});
    engine::SphereCollider& bone = rider.AddComponent<engine::SphereCollider>();
    engine::Rigidbody& boneBody = rider.AddComponent<engine::Rigidbody>();
    PlayerPhysicsBody& riderBody = rider.AddComponent<PlayerPhysicsBody>();
    Ragdoll& ragdoll = rider.AddComponent<Ragdoll>();
    ragdoll.SetBones({&boneBody}, {&bone}, &riderBody);
    ragdoll.SetActive(false);
    ragdoll.SetIgnoreColliders(controller->Colliders());
    controller->SetRagdoll(&ragdoll);
    Step(2);
    EXPECT_TRUE(boneBody.isKinematic());
    EXPECT_FALSE(bone.enabled());
    tests::EventRecorder events;
    LaunchWith({0, 0, 4});

    // The ragdoll is switched on before the crash is reported; Crash() then makes the rider's body
    // the one the run follows and detaches the rider.
    ragdoll.SetActive(true);
    controller->Crash(engine::Vector3::zero, nullptr);
    EXPECT_EQ(controller->ActualPhysicsBody(), &riderBody);
    EXPECT_EQ(rider.transform().parent(), nullptr) << "the rider flies free";
    EXPECT_FALSE(boneBody.isKinematic());
    ragdoll.SetVelocity({0, 0, 6});
    Step();
    // Slot 1 holds the latest sample. The vehicle was given 4 and the rider 6, so a value near 6
    // must come from the rider.
    EXPECT_TRUE(engine::tests::Near(controller->LastVelocities()[1], {0, 0, 6}, 0.2f))
        << "the crashed run follows the ragdoll's body";

    controller->Restart();
    EXPECT_EQ(controller->ActualPhysicsBody(), physicsBody);
    std::vector<std::string> announced;
    for (const std::string& line : events.lines())
    {
        if (!line.starts_with("SpeedChangedEvent"))
            announced.push_back(line);
    }
    // The launch comes first, then the crash with the body swap ahead of the crash state, then the
    // restart: body swapped back, crash cleared, stop last. The horizon lock is true for the rider
    // and false for the vehicle.
    EXPECT_EQ(announced,
              (std::vector<std::string>{"StopStateChangedEvent stopped=false finished=false",
                                        "PhysicsBodyChangedEvent physicsBody=set lockCameraHorizon=true",
                                        "CrashStateChangedEvent crashed=true",
                                        "PhysicsBodyChangedEvent physicsBody=set lockCameraHorizon=false",
                                        "CrashStateChangedEvent crashed=false",
                                        "StopStateChangedEvent stopped=true finished=false"}));
}

TEST_F(PlayerControllerTest, InactiveModulesGetOnlyOnInitAndAStoppedVehicleIgnoresTheStick)
{
    Vehicle({0, 50, 0}, false);
    EXPECT_EQ(hooks, (std::vector<std::string>{"Active.OnInit", "Inactive.OnInit"}));
    Step(2);
    hooks.clear();

    controller->Move({1, 0});
    controller->OnGameStateSwitch(GameState::Play);
    controller->Launch({0, 1, 0});
    // The one move between launch and stop, so the one that gets through. Stick y becomes z: (0.5,
    // 0.5) turns into (0.5, 0, 0.5).
    controller->Move({0.5f, 0.5f});
    controller->Stop(false);
    controller->Move({1, 0});
    EXPECT_EQ(hooks, (std::vector<std::string>{"Active.OnGameStateSwitch", "Active.OnLaunch", "Active.OnMove",
                                               "Active.OnStop"}));
    EXPECT_TRUE(engine::tests::Near(active->lastRelativeMove, {0.5f, 0, 0.5f}))
        << "no camera: the stick as it is";

    // The module was passed over because its object was off; once switched on, it hears the next
    // launch.
    inactive->gameObject().SetActive(true);
    hooks.clear();
    controller->Launch({0, 1, 0});
    EXPECT_EQ(hooks, (std::vector<std::string>{"Active.OnLaunch", "Inactive.OnLaunch"}));
}

TEST_F(PlayerControllerTest, RestartAnnouncesTheStopAgainWhenAlreadyStoppedAndClearsTheCrash)
{
    Vehicle({0, 50, 0}, false);
    Step(2);
    tests::EventRecorder events;
    // A vehicle begins stopped, so this restart changes no state, yet the stop event goes out
    // again. No crash event comes with it.
    ASSERT_TRUE(controller->IsStopped());
    controller->Restart();
    EXPECT_EQ(events.lines(), std::vector<std::string>{"StopStateChangedEvent stopped=true finished=false"});
    EXPECT_EQ(hooks.back(), "Active.OnRestart");

    LaunchWith({0, 0, 4});
    controller->Crash(engine::Vector3::zero, nullptr);
    events.Clear();
    hooks.clear();
    controller->Restart();
    EXPECT_FALSE(controller->IsCrashed());
    EXPECT_TRUE(controller->IsStopped());
    EXPECT_EQ(events.lines(),
              (std::vector<std::string>{"CrashStateChangedEvent crashed=false",
                                        "StopStateChangedEvent stopped=true finished=false"}));
    EXPECT_EQ(hooks, std::vector<std::string>{"Active.OnRestart"}) << "no stop path";
}

TEST_F(PlayerControllerTest, EveryStepRecordsTheVelocityAndAnnouncesTheSpeed)
{
    Vehicle({0, 50, 0}, false);
    Step(2);
    tests::EventRecorder events;
    // The speeds are 5, then 2: slot 0 ends up with the older sample and slot 1 with the newer,
    // which Speed() reports.
    body->SetVelocity({3, 0, 4});
    Step();
    body->SetVelocity({0, 0, 2});
    Step();
    EXPECT_TRUE(engine::tests::Near(controller->LastVelocities()[0], {3, 0, 4}));
    EXPECT_TRUE(engine::tests::Near(controller->LastVelocities()[1], {0, 0, 2}));
    EXPECT_EQ(events.Count("SpeedChangedEvent"), 2u);
    EXPECT_NEAR(controller->Speed(), 2.0f, 1e-4f);
    EXPECT_NEAR(controller->VerticalSpeed(), 0.0f, 1e-4f);
}

TEST_F(PlayerControllerTest, GroundContactReportsTheSpeedIntoTheGroundOneStepBeforeTheLatest)
{
    Ground();
    Vehicle({0, 3, 0});
    engine::GameObject& checkerObject = engine::GameObject::Create("GroundChecker", &controller->transform());
    checkerObject.transform().SetLocalPosition({0, -0.25f, 0});
    GroundChecker& checker = checkerObject.AddComponent<GroundChecker>();
    checker.SetGroundLayerMask(engine::LayerMask{1});
    checker.SetRadius(0.1f);
    controller->SetGroundChecker(&checker);
    Step();
    EXPECT_EQ(hooks.back(), "Active.OnGroundLeave(silent)");
    EXPECT_FALSE(controller->IsGrounded());

    // Gives up after 100 steps, or 2 s, so a missed landing fails at the assertion below instead
    // of looping forever.
    for (int i = 0; i < 100 && hooks.back() != "Active.OnGroundEnter"; ++i)
        Step();
    ASSERT_EQ(hooks.back(), "Active.OnGroundEnter");
    EXPECT_TRUE(controller->IsGrounded());
    EXPECT_LT(active->olderVelocityAtEnter.y, -1.0f);
    // The impact is the older sample's downward speed: -6 along y would be reported as 6.
    EXPECT_NEAR(active->lastImpactForce, -active->olderVelocityAtEnter.y, 1e-4f);
}

TEST_F(PlayerControllerTest,
       AGroundCheckerGivenBeforeWakingIsHeardFromAwakeAndNeverByAControllerThatDidNotWake)
{
    Ground();
    // Mask 1 has bit 0 set, which selects layer 0, the ground's. With radius 0.1 the checker
    // touches the slab at y = 0 but not from y = 5.
    const auto makeChecker = [](const char* name, const engine::Vector3& position) -> GroundChecker& {
        engine::GameObject& go = engine::GameObject::Create(name);
        go.transform().SetPosition(position);
        GroundChecker& checker = go.AddComponent<GroundChecker>();
        checker.SetGroundLayerMask(engine::LayerMask{1});
        checker.SetRadius(0.1f);
        return checker;
    };

    // A controller on an object that never becomes active is destroyed unwoken (no OnDestroy):
    // the checker it was given, which lives on, must not call into it.
    GroundChecker& outliving = makeChecker("Outliving checker", {0, 5, 0});
    engine::GameObject& never = engine::GameObject::Create("Never woken");
    never.SetActive(false);
    never.AddComponent<PlayerController>().SetGroundChecker(&outliving);
    engine::Object::Destroy(never);
    Step(2);
    // This landing would call into the destroyed controller if SetGroundChecker() had connected
    // the two before waking.
    outliving.transform().SetPosition({0, 0, 0});
    Step(2);
    EXPECT_TRUE(outliving.IsOnGround()) << "the checker reported its landing to nobody";

    // The template's order: the checker is set while the vehicle is built, before it wakes.
    GroundChecker* checker = nullptr;
    {
        // Encloses Vehicle()'s own batch, so waking waits for the end of this block and
        // SetGroundChecker() comes first.
        engine::CreationBatch batch;
        Vehicle({0, 50, 0}, false);
        checker = &makeChecker("Vehicle checker", {0, 0, 0});
        controller->SetGroundChecker(checker);
    }
    Step();
    // The vehicle hangs at y = 50 while its checker touches the ground: the controller goes by the
    // checker alone.
    EXPECT_EQ(hooks.back(), "Active.OnGroundEnter(silent)");
}

TEST_F(PlayerControllerTest, TheStickReachesTheModulesWhileTheControllerIsEnabled)
{
    InputManager& input = engine::GameObject::Create("Input").AddComponent<InputManager>();
    Vehicle({0, 50, 0}, false);
    controller->Construct(&input, nullptr);
    Step(2);
    controller->Launch(engine::Vector3::zero);
    hooks.clear();

    input.StickMove({1, 0});
    controller->gameObject().SetActive(false);
    // This move is lost because the vehicle is off. The next one arrives once, so switching back
    // on does not connect the stick twice.
    input.StickMove({1, 0});
    controller->gameObject().SetActive(true);
    input.StickMove({0, 1});
    EXPECT_EQ(hooks, (std::vector<std::string>{"Active.OnMove", "Active.OnMove"}));
}

}
}
