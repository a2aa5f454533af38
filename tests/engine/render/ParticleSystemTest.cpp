/*
 * Drives particle systems through simulated frames and compares what their public state reports
 * with values worked out by hand. Two fixture helpers build the common set-ups, a one-shot burst
 * and a system that emits only on request, and a listener component records when the stop callback
 * arrives. Frames(n) advances the engine by n steps of 1/60 s, so 30 frames stand for half a
 * second throughout. Settings are changed right after a component is added and before the first
 * frame, because that frame already emits. Tables of cases share one engine clock, so times are
 * taken relative to a start value or read from the system itself.
 */
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector4.h"
#include "engine/render/IParticleSystemStoppedHandler.h"
#include "tests/support/EngineTest.h"
#include "tests/support/MathAssertions.h"

namespace engine
{
namespace
{

class StopListener final : public Behaviour, public IParticleSystemStoppedHandler
{
public:
    void OnParticleSystemStopped() override
    {
        // Stores the time rather than a plain count, so a test can check both how often the
        // callback came and when.
        calls.push_back(Time::time());
        if (disableOnCall != nullptr)
            disableOnCall->SetEnabled(false);
    }

    std::vector<float> calls;
    // Not owned, and null when the listener should only record. The target must outlive the
    // callback.
    Behaviour* disableOnCall = nullptr;
};

class ParticleSystemTest : public tests::EngineTest
{
protected:
    /// A one-shot effect: a burst of 5 at time 0, no rate.
    ParticleSystem& OneShot(GameObject& go, float duration, float lifetime, bool looping = false)
    {
        // The system is handed back by reference so that callers can still add a stop action
        // before the first frame runs.
        auto& ps = go.AddComponent<ParticleSystem>();
        ps.main().duration = duration;
        ps.main().startLifetime = lifetime;
        ps.main().looping = looping;
        // With no steady rate the burst is the only source, so a count of exactly 5 can be
        // expected.
        ps.emission().rateOverTime = 0.0f;
        ps.emission().bursts = {{0.0f, 5}};
        return ps;
    }

    /// A system that emits only when told, from a point along the object's forward axis.
    ParticleSystem& Emitter(GameObject& go, ParticleSystemSimulationSpace space, float speed)
    {
        auto& ps = go.AddComponent<ParticleSystem>();
        // Far longer than the frames these tests run, so a count changes only through emission or
        // clearing. A test that needs ageing sets its own lifetime afterwards.
        ps.main().startLifetime = 100.0f;
        ps.main().startSpeed = speed;
        ps.main().simulationSpace = space;
        ps.emission().rateOverTime = 0.0f;
        // A point gives every particle the same origin and the object's forward direction, which
        // lets a test compute the exact position.
        ps.shape().shapeType = ParticleSystemShapeType::Point;
        return ps;
    }
};

// Must agree with the downward acceleration the engine applies at a gravity modifier of 1, since
// expected falls are computed from it.
constexpr float kGravity = 9.81f;

TEST_F(ParticleSystemTest, CallbackStopActionRunsOnceWhenEmissionAndParticlesHaveEnded)
{
    struct Case
    {
        float duration;
        float lifetime;
        bool looping;
        // Empty when the system is expected to run on without a callback.
        std::optional<float> stopsAt;
    };
    // A one-shot ends at the later of its duration and the death of its last particle. The burst
    // is born at time 0, so that is max(1.0, 0.5) = 1.0 s in the first row and max(0.5, 1.0) = 1.0
    // s in the second.
    const Case cases[] = {
        {1.0f, 0.5f, false, 1.0f}, // particles die first: the end of the duration finishes it
        {0.5f, 1.0f, false, 1.0f}, // the cycle ends first: the last particle's death finishes it
        {0.5f, 0.2f, true, std::nullopt},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "duration " << c.duration << " lifetime " << c.lifetime);
        auto& go = GameObject::Create("Effect");
        auto& listener = go.AddComponent<StopListener>();
        auto& ps = OneShot(go, c.duration, c.lifetime, c.looping);
        ps.main().stopAction = ParticleSystemStopAction::Callback;
        // The clock keeps running from case to case, so the callback time is only meaningful as a
        // difference from this value.
        const float start = Time::time();

        Frames(1);
        EXPECT_EQ(ps.particleCount(), 5);
        // Runs 1.5 s past the expected end, so a callback that repeated would show up as a second
        // entry. For the looping case it covers five cycles of 0.5 s.
        Frames(150); // 2.5 s

        // Leaves the case early, because the checks below index into a list that is empty here.
        if (!c.stopsAt)
        {
            EXPECT_TRUE(listener.calls.empty());
            EXPECT_TRUE(ps.IsAlive());
            continue;
        }
        ASSERT_EQ(listener.calls.size(), 1u);
        // Allows two and a half frames, about 0.042 s, since the end is noticed on a frame and not
        // at the exact moment.
        EXPECT_NEAR(listener.calls[0] - start, *c.stopsAt, 2.5f / 60.0f);
        EXPECT_TRUE(ps.isStopped());
        EXPECT_FALSE(ps.IsAlive());
    }
}

TEST_F(ParticleSystemTest, StopEmittingLetsParticlesRunOutWhileStopAndClearEndsAtOnce)
{
    auto& go = GameObject::Create("Effect");
    auto& listener = go.AddComponent<StopListener>();
    auto& ps = go.AddComponent<ParticleSystem>();
    ps.main().startLifetime = 1.0f;
    ps.main().stopAction = ParticleSystemStopAction::Callback;
    ps.emission().rateOverTime = 30.0f;
    // Half a second at 30 per second gives about 15 particles, the oldest only half way through
    // its life, so none has died yet.
    Frames(30);
    ASSERT_GT(ps.particleCount(), 0);

    ps.Stop(true, ParticleSystemStopBehavior::StopEmitting);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_TRUE(ps.IsAlive());
    const int left = ps.particleCount();
    // By now 70 frames, about 1.17 s, have passed. Particles born in the first 0.17 s are gone,
    // roughly 5 of the 15, and the rest are still alive.
    Frames(40); // past the lifetime of the first particles, not of the last
    EXPECT_GT(ps.particleCount(), 0);
    EXPECT_LT(ps.particleCount(), left);

    ps.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_TRUE(ps.isStopped());
    EXPECT_FALSE(ps.IsAlive());
    // The callback is not raised from inside Stop, even though the system already reports itself
    // stopped. It arrives with the frames that follow, and just once.
    EXPECT_TRUE(listener.calls.empty());
    Frames(3);
    EXPECT_EQ(listener.calls.size(), 1u);
}

TEST_F(ParticleSystemTest, CallbackSkipsAHandlerThatAnEarlierHandlerDisabled)
{
    auto& go = GameObject::Create("Effect");
    auto& first = go.AddComponent<StopListener>();
    auto& second = go.AddComponent<StopListener>();
    // The listener added first is called first, and the test depends on that order: the second is
    // disabled before its turn comes.
    first.disableOnCall = &second;
    OneShot(go, 0.1f, 0.1f).main().stopAction = ParticleSystemStopAction::Callback;
    Frames(30);
    EXPECT_EQ(first.calls.size(), 1u);
    EXPECT_TRUE(second.calls.empty());
}

TEST_F(ParticleSystemTest, WithChildrenCallsReachChildSystemsAndIsAliveSeesThem)
{
    auto& parentObject = GameObject::Create("Parent");
    // The parent is over after 0.1 s while the child emits and lives for 2 s. The 30 frames below,
    // 0.5 s, land between the two ends.
    auto& parent = OneShot(parentObject, 0.1f, 0.1f);
    auto& childObject = GameObject::Create("Child", &parentObject.transform());
    auto& child = OneShot(childObject, 2.0f, 2.0f);
    Frames(30);

    EXPECT_TRUE(parent.isStopped());
    // The argument decides whether children count: the same finished parent is dead on its own but
    // alive together with its child.
    EXPECT_FALSE(parent.IsAlive(false));
    EXPECT_TRUE(parent.IsAlive(true));

    // Passing false must leave the child running, and the next call with true ends it as well.
    parent.Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(child.IsAlive(false));
    parent.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(parent.IsAlive(true));

    parent.Play(true);
    EXPECT_TRUE(child.isPlaying());
    // Deactivating the object ends the child's system at once. Left active, it would live for 2 s
    // and the parent would still count as alive after the 30 frames below.
    childObject.SetActive(false);
    EXPECT_FALSE(child.IsAlive(false));
    Frames(30);
    EXPECT_FALSE(parent.IsAlive(true));
}

TEST_F(ParticleSystemTest, DisableAndDestroyStopActionsActOnTheObject)
{
    auto& disabled = GameObject::Create("Disabled");
    OneShot(disabled, 0.2f, 0.2f).main().stopAction = ParticleSystemStopAction::Disable;
    auto& destroyed = GameObject::Create("Destroyed");
    OneShot(destroyed, 0.2f, 0.2f).main().stopAction = ParticleSystemStopAction::Destroy;
    // A plain reference would dangle once the object is destroyed. The Ref can still be tested and
    // turns false.
    Ref<GameObject> destroyedRef(destroyed);

    // Only 0.1 s of the 0.2 s effect has passed, so neither action may have run yet. The 30 frames
    // after that carry both well past the end.
    Frames(6);
    EXPECT_TRUE(disabled.activeSelf());
    EXPECT_TRUE(destroyedRef);
    Frames(30);
    EXPECT_FALSE(disabled.activeSelf());
    EXPECT_FALSE(destroyedRef);
}

TEST_F(ParticleSystemTest, ReactivationReplaysWhenPlayOnAwake)
{
    auto& go = GameObject::Create("Pooled");
    auto& ps = OneShot(go, 0.5f, 0.5f);
    Frames(60);
    ASSERT_TRUE(ps.isStopped());

    // The system was never told to play on awake here, so the replay relies on that setting being
    // on by default.
    go.SetActive(false);
    go.SetActive(true);
    EXPECT_TRUE(ps.isPlaying());
    // The burst at time 0 fires again, which shows that the system restarted from the beginning
    // and did not resume after its old end.
    Frames(1);
    EXPECT_EQ(ps.particleCount(), 5);

    // The system is playing at this point. Finding it stopped after the next off and on shows that
    // deactivation ends the run and only the setting starts a new one.
    ps.main().playOnAwake = false;
    go.SetActive(false);
    go.SetActive(true);
    EXPECT_TRUE(ps.isStopped());
}

TEST_F(ParticleSystemTest, RateEmitAndMaxParticlesCountParticles)
{
    auto& go = GameObject::Create("Snow");
    auto& ps = go.AddComponent<ParticleSystem>();
    ps.main().startLifetime = 100.0f;
    ps.emission().rateOverTime = 20.0f;
    Frames(60);
    // 20 per second for one second. The margin of 1 covers a particle that falls on either side of
    // the last frame.
    EXPECT_NEAR(ps.particleCount(), 20, 1);

    // Emit adds its particles immediately, without waiting for a frame.
    ps.Emit(5);
    EXPECT_NEAR(ps.particleCount(), 25, 1);
    // Another second at 20 per second would bring about 25 to 45, and nothing dies within 100 s,
    // so the cap alone holds the count at 30.
    ps.main().maxParticles = 30;
    Frames(60);
    EXPECT_EQ(ps.particleCount(), 30);
    ps.Clear();
    EXPECT_EQ(ps.particleCount(), 0);
    // Clear removes particles without stopping emission, so the system counts as alive even with
    // none left.
    EXPECT_TRUE(ps.IsAlive());
}

TEST_F(ParticleSystemTest, ClockChoicePauseAndSimulationSpeedScaleTheSystemsTime)
{
    struct Case
    {
        bool unscaled;
        float simulationSpeed;
        bool pause;
        float expectedTime;
    };
    // Half a second of frames with the game clock stopped, then half a second at full speed.
    const Case cases[] = {
        {false, 1.0f, false, 0.5f},
        {true, 1.0f, false, 1.0f},
        {true, 2.0f, false, 2.0f},
        {true, 1.0f, true, 0.0f},
    };
    // In each case half a second passes at time scale 0 and half a second at 1. The scaled clock
    // sees only the second half, 0.5 s, and the unscaled one sees both, 1.0 s. A simulation speed
    // of 2 doubles that to 2.0 s, and a paused system stays at 0.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "unscaled " << c.unscaled << " speed " << c.simulationSpeed);
        auto& ps = GameObject::Create("Effect").AddComponent<ParticleSystem>();
        // Longer than the largest expected time of 2 s, so the system's time neither wraps nor
        // reaches the end.
        ps.main().duration = 10.0f;
        ps.main().useUnscaledTime = c.unscaled;
        ps.main().simulationSpeed = c.simulationSpeed;
        if (c.pause)
            ps.Pause();
        // The time scale is global. It is back at 1 before the case ends, so the next one starts
        // under the same conditions.
        Time::SetTimeScale(0.0f);
        Frames(30);
        Time::SetTimeScale(1.0f);
        Frames(30);
        EXPECT_NEAR(ps.time(), c.expectedTime, 1e-3f);
        EXPECT_EQ(ps.isPaused(), c.pause);
    }
}

TEST_F(ParticleSystemTest, RateOverDistanceEmitsInProportionToTheWorldDistanceMoved)
{
    struct Case
    {
        float step; // units moved per frame
        int frames;
        int expected; // 2 particles per unit
    };
    // Expected counts are step times frames times the rate of 2: 0.5 * 10 * 2 = 10, 2.0 * 10 * 2 =
    // 40, and no movement gives none.
    const Case cases[] = {
        {0.5f, 10, 10},
        {0.5f, 20, 20},
        {2.0f, 10, 40},
        {0.0f, 30, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.step << " per frame for " << c.frames << " frames");
        auto& parent = GameObject::Create("Sled");
        auto& go = GameObject::Create("Spray", &parent.transform());
        // The offset from the parent never changes during the run, so any distance the system
        // measures must come from its world position.
        go.transform().SetLocalPosition({0, 0, 1});
        auto& ps = go.AddComponent<ParticleSystem>();
        ps.main().startLifetime = 100.0f;
        ps.emission().rateOverTime = 0.0f;
        ps.emission().rateOverDistance = 2.0f;
        // Placed after it started playing: the jump itself emits nothing.
        parent.transform().SetPosition({50, 0, 0});
        // This frame takes the position after the jump as the starting point. Without it the 50
        // units would be mixed into the distance counted below.
        Frames(1);
        ASSERT_EQ(ps.particleCount(), 0);
        for (int i = 0; i < c.frames; ++i)
        {
            // Moving the parent moves the emitter in world space.
            parent.transform().SetPosition(parent.transform().position() + Vector3(0, 0, c.step));
            Frames(1);
        }
        EXPECT_EQ(ps.particleCount(), c.expected);
        Object::Destroy(&parent);
        Frames(1);
    }
}

TEST_F(ParticleSystemTest, DistanceEmitsNothingWhileNotEmitting)
{
    auto& go = GameObject::Create("Spray");
    auto& ps = go.AddComponent<ParticleSystem>();
    ps.main().startLifetime = 100.0f;
    ps.emission().rateOverTime = 0.0f;
    ps.emission().rateOverDistance = 1.0f;
    // Lets the system record its starting position, from which the next move is measured.
    Frames(1);
    // Shifts the object along world z and runs one frame, so the whole shift is measured in a
    // single step. At one particle per unit, move(3) should emit 3.
    const auto move = [&](float z) {
        go.transform().SetPosition(go.transform().position() + Vector3(0, 0, z));
        Frames(1);
    };

    // The 10 units moved while paused are dropped. If they were kept, the move of 3 after Play
    // would give 13 particles.
    ps.Pause();
    move(10.0f);
    EXPECT_EQ(ps.particleCount(), 0);
    ps.Play();
    move(3.0f);
    EXPECT_EQ(ps.particleCount(), 3); // the distance moved while paused is not made up

    // Both moves of 5 are lost, one with the emission module off and one while stopped. Turning
    // the module back on does not bring the first one back.
    ps.emission().enabled = false;
    move(5.0f);
    ps.emission().enabled = true;
    ps.Stop();
    move(5.0f);
    EXPECT_EQ(ps.particleCount(), 3);
    ps.Play();
    move(4.0f); // the first stage after a stop only records where it is
    EXPECT_EQ(ps.particleCount(), 3);
    // Measured from the position recorded by the previous move, so only these 4 units count: 3 + 4
    // = 7.
    move(4.0f);
    EXPECT_EQ(ps.particleCount(), 7);
}

TEST_F(ParticleSystemTest, SimulateFastForwardsRestartsAndReachesChildrenWhenAsked)
{
    // 10 particles a second, living 100 s: the count tells the simulated time.
    const auto steady = [](ParticleSystem& ps) {
        ps.main().duration = 10.0f;
        ps.main().startLifetime = 100.0f;
        ps.emission().rateOverTime = 10.0f;
    };
    auto& parentObject = GameObject::Create("Trail");
    auto& parent = parentObject.AddComponent<ParticleSystem>();
    steady(parent);
    auto& child = GameObject::Create("Sparks", &parentObject.transform()).AddComponent<ParticleSystem>();
    steady(child);
    Frames(60);
    ASSERT_NEAR(parent.particleCount(), 10, 1);

    struct Case
    {
        float t;
        bool withChildren;
        bool restart;
        int parentCount;
        int childCount;
    };
    // The cases run in order on the same pair, so the counts build on each other. After the first,
    // the parent holds 20 and is paused, while the child plays on for 30 frames and goes from 10
    // to 15. The second adds one second to both: 20 + 10 = 30 and 15 + 10 = 25. The last two
    // restart, so the earlier counts no longer matter.
    const Case cases[] = {
        {2.0f, false, true, 20, 10}, // restarted: the second before is gone; the child untouched
        {1.0f, true, false, 30, 25}, // goes on from where each is (the child played on meanwhile)
        {0.5f, true, true, 5, 5},
        {0.0f, true, true, 0, 0}, // cleared and wound back to the start
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "t " << c.t << " children " << c.withChildren << " restart " << c.restart);
        const float childBefore = child.time();
        parent.Simulate(c.t, c.withChildren, c.restart);
        EXPECT_NEAR(parent.particleCount(), c.parentCount, 1);
        EXPECT_NEAR(child.particleCount(), c.childCount, 1);
        EXPECT_TRUE(parent.isPaused());
        // Simulate pauses the systems it advances, so the child's paused state shows whether the
        // call reached it.
        EXPECT_EQ(child.isPaused(), c.withChildren);
        if (!c.withChildren)
        {
            EXPECT_FLOAT_EQ(child.time(), childBefore);
        }

        // Paused where the simulation left it, until played again.
        const int held = parent.particleCount();
        const float heldTime = parent.time();
        Frames(30);
        EXPECT_EQ(parent.particleCount(), held);
        EXPECT_FLOAT_EQ(parent.time(), heldTime);
        // Resumes a child that was paused along with its parent, so the next case again meets a
        // playing one. The parent stays paused.
        child.Play(false);
    }
    EXPECT_FLOAT_EQ(parent.time(), 0.0f);
    // Play continues from the rewound state at time 0, so half a second at 10 per second gives
    // about 5.
    parent.Play();
    Frames(30);
    EXPECT_NEAR(parent.particleCount(), 5, 1);
}

TEST_F(ParticleSystemTest, SimulateAgesParticlesAsPlayWouldAndEndsAOneShot)
{
    auto& go = GameObject::Create("Smoke");
    auto& ps = go.AddComponent<ParticleSystem>();
    ps.main().startLifetime = 0.5f;
    ps.emission().rateOverTime = 20.0f;
    ps.Simulate(4.0f);
    // Born over 4 s but each lives half a second: about 10 alive, as after 4 s of frames.
    EXPECT_NEAR(ps.particleCount(), 10, 1);
    EXPECT_NEAR(ps.time(), 4.0f, 1e-3f);

    auto& shot = GameObject::Create("Puff");
    auto& oneShot = OneShot(shot, 0.5f, 0.5f);
    // Both the 0.5 s cycle and the burst's particles end inside the simulated 3 s. A system that
    // finishes this way is stopped, not left paused like one that could still go on.
    oneShot.Simulate(3.0f);
    EXPECT_TRUE(oneShot.isStopped());
    EXPECT_FALSE(oneShot.isPaused());
}

TEST_F(ParticleSystemTest, ParticlesMoveAtStartSpeedAlongTheShapeDirectionAndFallByTheirGravity)
{
    struct Case
    {
        ParticleSystemSimulationSpace space;
        Vector3 euler;
        float speed;
        float gravityModifier;
        Vector3 direction; // the object's forward in the world
    };
    // Each direction is the forward axis after the rotation: a yaw of 90 turns it to +x, a pitch
    // of -90 turns it up, and a roll leaves it alone. In the second row the particle moves 2 * 0.5
    // = 1 along x and falls 0.5 * 9.81 * 0.25 = 1.226, from (1, 2, 3) to about (2, 0.774, 3).
    const Case cases[] = {
        {ParticleSystemSimulationSpace::World, {0, 0, 0}, 4.0f, 0.0f, Vector3::forward},
        {ParticleSystemSimulationSpace::World, {0, 90, 0}, 2.0f, 1.0f, Vector3::right},
        {ParticleSystemSimulationSpace::Local, {-90, 0, 0}, 3.0f, 0.5f, Vector3::up},
        // Gravity pulls down in the world even when the local axes are rolled over.
        {ParticleSystemSimulationSpace::Local, {0, 0, 90}, 0.0f, 1.0f, Vector3::forward},
    };
    // Must match the 30 frames run below.
    const float t = 0.5f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "euler " << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        auto& go = GameObject::Create("Spark");
        go.transform().SetPositionAndRotation({1, 2, 3}, Quaternion::Euler(c.euler));
        auto& ps = Emitter(go, c.space, c.speed);
        ps.main().gravityModifier = c.gravityModifier;
        ps.Emit(1);
        Frames(30);
        ASSERT_EQ(ps.particles().size(), 1u);
        // This is the exact formula for constant acceleration. Plain per-frame Euler steps would
        // be off by g * t * dt / 2, about 0.04 units at full gravity, far outside the tolerance of
        // 0.001.
        const Vector3 expected = Vector3(1, 2, 3) + c.direction * (c.speed * t) +
                                 Vector3::down * (0.5f * kGravity * c.gravityModifier * t * t);
        EXPECT_TRUE(tests::Near(ps.WorldPosition(ps.particles()[0]), expected, 1e-3f));
    }
}

TEST_F(ParticleSystemTest, LocalParticlesFollowTheObjectWhileWorldParticlesStayWhereTheyWereBorn)
{
    struct Case
    {
        ParticleSystemSimulationSpace space;
        Vector3 expected;
    };
    // Born at the origin moving 1 unit/s along +z; after 0.5 s the object jumps to (10, 0, 0)
    // and turns to face +x; another 0.5 s later:
    const Case cases[] = {
        {ParticleSystemSimulationSpace::World, {0, 0, 1}},
        {ParticleSystemSimulationSpace::Local, {11, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "world " << (c.space == ParticleSystemSimulationSpace::World));
        auto& go = GameObject::Create("Trail");
        auto& ps = Emitter(go, c.space, 1.0f);
        ps.Emit(1);
        Frames(30);
        // At this moment the particle is 0.5 along z. In world space it ignores the jump and
        // reaches (0, 0, 1). In local space its offset of 1 along z by the end is turned to +x and
        // added to the new position, giving (11, 0, 0).
        go.transform().SetPositionAndRotation({10, 0, 0}, Quaternion::Euler(0, 90, 0));
        Frames(30);
        ASSERT_EQ(ps.particles().size(), 1u);
        EXPECT_TRUE(tests::Near(ps.WorldPosition(ps.particles()[0]), c.expected, 1e-3f));
    }
}

TEST_F(ParticleSystemTest, ParticlesKeepTheSizeAndColourTheyStartedWithAndFadeOverTheirLifetime)
{
    auto& go = GameObject::Create("Wind");
    auto& ps = Emitter(go, ParticleSystemSimulationSpace::Local, 0.0f);
    ps.main().startLifetime = 2.0f;
    ps.main().startSize = 0.3f;
    ps.main().startColor = Color(1.0f, 0.0f, 0.0f, 0.8f);
    ps.Emit(1);
    // Changed between the two emissions, so a particle that read the current settings instead of
    // its own would show the wrong size and colour.
    ps.main().startSize = 2.0f;
    ps.main().startColor = Color::blue;
    ps.Emit(1);
    Frames(60);
    ASSERT_EQ(ps.particles().size(), 2u);
    // References into the system's own list. They stay usable because no frame runs and nothing is
    // emitted or cleared after this point.
    const ParticleSystem::Particle& first = ps.particles()[0];
    const ParticleSystem::Particle& second = ps.particles()[1];
    EXPECT_FLOAT_EQ(first.startSize, 0.3f);
    EXPECT_FLOAT_EQ(second.startSize, 2.0f);
    // One second into a life of two, the colour is still the starting one, as the fade applies
    // only once its module is enabled.
    EXPECT_TRUE(tests::Near(Vector4(ps.CurrentColor(first)), Vector4(1, 0, 0, 0.8f)));
    EXPECT_TRUE(tests::Near(Vector4(ps.CurrentColor(second)), Vector4(0, 0, 1, 1)));

    // Halfway through its life, the default fade has taken half the alpha.
    ps.colorOverLifetime().enabled = true;
    // The starting alpha of 0.8 is scaled by a half, giving 0.4, and the colour itself is
    // unchanged.
    EXPECT_TRUE(tests::Near(Vector4(ps.CurrentColor(first)), Vector4(1, 0, 0, 0.4f), 1e-3f));
}

TEST_F(ParticleSystemTest, ShapesPlaceAndAimParticlesAndDrawFromTheirOwnRandomStream)
{
    struct Case
    {
        ParticleSystemShapeType shape;
        float radius;
        float angle;
    };
    const Case cases[] = {
        {ParticleSystemShapeType::Sphere, 2.0f, 0.0f},
        {ParticleSystemShapeType::Cone, 1.5f, 30.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "shape " << static_cast<int>(c.shape));
        auto& go = GameObject::Create("Puff");
        auto& ps = Emitter(go, ParticleSystemSimulationSpace::Local, 1.0f);
        ps.shape().shapeType = c.shape;
        ps.shape().radius = c.radius;
        ps.shape().angle = c.angle;
        // Effects must not disturb gameplay randomness, so emitting has to leave the shared
        // generator's state exactly as it was.
        const Random::State before = Random::GetState();
        // No frame runs afterwards, so the positions and velocities checked below are the ones
        // given at birth.
        ps.Emit(200);
        EXPECT_EQ(Random::GetState(), before) << "the game's random sequence moved";
        float widest = 0.0f;
        for (const ParticleSystem::Particle& p : ps.particles())
        {
            EXPECT_LE(p.position.magnitude(), c.radius + 1e-4f);
            EXPECT_NEAR(p.velocity.magnitude(), 1.0f, 1e-4f);
            if (c.shape == ParticleSystemShapeType::Sphere)
            {
                // Close to the centre the outward direction is too poorly defined to compare, so
                // those particles are skipped.
                if (p.position.magnitude() > 1e-3f)
                {
                    EXPECT_TRUE(tests::Near(p.velocity, p.position.normalized(), 1e-3f));
                }
            }
            else
            {
                EXPECT_FLOAT_EQ(p.position.z, 0.0f);
                // With a radius of 1.5 and an angle of 30, a particle born 0.75 from the axis has
                // tan(tilt) = 0.577 * 0.5 = 0.289, a tilt of about 16 degrees.
                const float tilt = Vector3::Angle(Vector3::forward, p.velocity);
                EXPECT_LE(tilt, c.angle + 0.01f);
                // The tilt grows with the distance from the axis: full at the rim.
                EXPECT_NEAR(std::tan(tilt * Mathf::Deg2Rad),
                            std::tan(c.angle * Mathf::Deg2Rad) * p.position.magnitude() / c.radius, 1e-3f);
            }
            widest = std::max(widest, p.position.magnitude());
        }
        // Out of 200 particles at least one must lie in the outer fifth of the radius: beyond 1.6
        // for the sphere and 1.2 for the cone.
        EXPECT_GT(widest, 0.8f * c.radius) << "particles bunch at the centre";

        // The same seed gives the same particles.
        auto& twin = Emitter(GameObject::Create("Twin"), ParticleSystemSimulationSpace::Local, 1.0f);
        twin.shape() = ps.shape();
        // Empties the list so that indexes 0 to 2 refer to the particles emitted after seeding, in
        // both systems.
        ps.Clear();
        ps.SetRandomSeed(7);
        twin.SetRandomSeed(7);
        ps.Emit(3);
        twin.Emit(3);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_TRUE(tests::Near(ps.particles()[i].position, twin.particles()[i].position, 0.0f));
    }
}

TEST_F(ParticleSystemTest, BurstsBornWhereTheObjectIsAndClearingRemovesEveryParticle)
{
    auto& go = GameObject::Create("Landing");
    go.transform().SetPosition({5, 0, 0});
    // World space and zero speed keep each particle at its birth position, so the stored position
    // tells where the object was at that moment.
    auto& ps = Emitter(go, ParticleSystemSimulationSpace::World, 0.0f);
    ps.main().duration = 1.0f;
    ps.emission().bursts = {{0.0f, 4}, {0.5f, 3}};
    Frames(1);
    ASSERT_EQ(ps.particleCount(), 4);
    go.transform().SetPosition({0, 7, 0});
    // 31 frames in total, about 0.517 s, just enough to pass the second burst at 0.5 s.
    Frames(30);
    ASSERT_EQ(ps.particleCount(), 7);
    // Relies on the list keeping the order of birth: the first 4 come from the burst at (5, 0, 0),
    // the other 3 from the one at (0, 7, 0).
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(tests::Near(ps.particles()[static_cast<std::size_t>(i)].position,
                                i < 4 ? Vector3(5, 0, 0) : Vector3(0, 7, 0)));

    ps.Clear();
    EXPECT_TRUE(ps.particles().empty());
    ps.Emit(2);
    ps.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(ps.particles().empty());
}

}
}
