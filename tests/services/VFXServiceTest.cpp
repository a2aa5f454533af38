/*
 * Checks how VFXService copies effect templates, moves the copies with a target, pools finished
 * ones and copes with copies that others stop or destroy. Most tests build the service directly
 * and drive it with Step, one 0.25 s frame followed by Tick; the container test leaves the ticking
 * to the scope. Expected step counts follow from particle lifetimes: a burst is born in frame 1,
 * so a life of L seconds ends in frame 1 + L / 0.25. Tests that loop over cases renew the fixture
 * for each case and build the service after that, so each case starts afresh.
 */
#include "services/VFXService.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/di/ContainerBuilder.h"
#include "engine/di/LifetimeScope.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/services/IPlayerEntity.h"
#include "tests/support/game/GameTest.h"

namespace snowsling::tests
{
namespace
{

using engine::GameObject;
using engine::ParticleSystem;
using engine::Vector3;

/// Exact in binary, so particle ages add up without rounding.
constexpr float kDt = 0.25f;

// A target that the tests move by writing `position` between steps.
class FakeEntity final : public IPlayerEntity
{
public:
    Vector3 Position() const override { return position; }
    // Null, so an attached effect in these tests has to take its target's place from Position().
    engine::Transform* GetTransform() const override { return nullptr; }

    Vector3 position;
};

class TestScope final : public engine::LifetimeScope
{
protected:
    void Configure(engine::ContainerBuilder& builder) override
    {
        builder.Register<VFXService>().AsSelf().AsImplementedInterfaces();
    }
};

/// Runs `onDisable` when its object is deactivated.
class DisableHook final : public engine::Behaviour
{
public:
    void OnDisable() override
    {
        // The component is added before the test assigns the callback, so it can be empty here;
        // calling an empty std::function would throw.
        if (onDisable)
            onDisable();
    }

    std::function<void()> onDisable;
};

class VFXServiceTest : public LoggedGameTest
{
protected:
    struct Effect
    {
        /// Seconds the particles of one burst (at the start) live.
        float lifetime = 1.0f;
        /// A child system with its own burst of this lifetime; none when 0.
        float childLifetime = 0.0f;
        /// A looping emitter (10 per second) instead of the burst: lives until stopped.
        bool looping = false;
    };

    // The duration of 0.05 s is shorter than one frame of 0.25 s, so the end of a burst effect
    // depends on how long its particles live.
    static void Configure(ParticleSystem& system, float lifetime, bool looping)
    {
        system.main().duration = 0.05f;
        system.main().startLifetime = lifetime;
        system.main().looping = looping;
        // At 10 per second a 0.25 s frame adds 2.5 particles on average, so two frames are enough
        // for the tests that need some alive.
        system.emission().rateOverTime = looping ? 10.0f : 0.0f;
        if (!looping)
            system.emission().bursts = {{0.0f, 5}};
    }

    /// Registers the template `name` and returns the system of an inactive object built from
    /// it, as a scene would hold it.
    static ParticleSystem& MakeTemplate(const std::string& name, Effect effect)
    {
        // `effect` is captured by value because the builder runs again for copies made after this
        // function has returned.
        engine::Templates::Register(name, [effect](GameObject& root) {
            Configure(root.AddComponent<ParticleSystem>(), effect.lifetime, effect.looping);
            // The child is a burst even under a looping root, so its particles all date from the
            // first frame.
            if (effect.childLifetime > 0.0f)
                Configure(GameObject::Create("Child", &root.transform()).AddComponent<ParticleSystem>(),
                          effect.childLifetime, false);
        });
        GameObject& object = engine::Instantiate(engine::Templates::Get(name));
        object.SetActive(false);
        return *object.GetComponent<ParticleSystem>();
    }

    /// Frames followed by the service's tick, as the container runs it in the next frame.
    void Step(VFXService& service, int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
        {
            // The frame comes first so that the tick sees the particles that died in it. With the
            // tick first, a finished effect would come back one step later and the expected counts
            // would no longer hold.
            Frames(1, kDt);
            service.Tick();
        }
    }

    /// Steps until the instance is back in its pool; the number of steps, or -1 past `limit`.
    int StepsUntilReturned(VFXService& service, const ParticleSystem& instance, int limit = 40)
    {
        // The state is read before stepping, so a copy that is already inactive gives 0. The
        // instance must stay alive throughout: this waits for it to be deactivated, not destroyed.
        for (int steps = 0; steps <= limit; ++steps)
        {
            if (!instance.gameObject().activeSelf())
                return steps;
            Step(service);
        }
        return -1;
    }

    // Counts active and pooled copies alike, so an unchanged number after a play means that a copy
    // was reused.
    static int HolderCopies(const VFXService& service) { return service.Holder()->transform().childCount(); }
};

TEST_F(VFXServiceTest, PlaysRunningTogetherGetTheirOwnCopiesAndFinishedCopiesAreReused)
{
    VFXService service;
    ParticleSystem& spark = MakeTemplate("Spark", {.lifetime = 1.0f});

    ParticleSystem* first = service.PlayAtPosition(spark, {1, 2, 3});
    // This step makes the first copy one frame older than the second, so the two go back to the
    // pool in a known order: first, then second.
    Step(service);
    ParticleSystem* second = service.PlayAtPosition(spark, {4, 5, 6});
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_NE(first, &spark);
    EXPECT_EQ(&first->transform().parent()->gameObject(), service.Holder());
    EXPECT_EQ(first->transform().position(), Vector3(1, 2, 3));
    EXPECT_TRUE(first->isPlaying());
    EXPECT_EQ(HolderCopies(service), 2);

    // A 1 s burst is born in step 1 and is 1 s old in step 5. The first copy, one step ahead, was
    // already back at step 4 of this count.
    EXPECT_EQ(StepsUntilReturned(service, *second), 5);
    EXPECT_FALSE(first->gameObject().activeSelf());

    // The last one returned comes out first; no new object is made.
    ParticleSystem* third = service.PlayAtPosition(spark, {7, 8, 9});
    EXPECT_EQ(third, second);
    EXPECT_EQ(HolderCopies(service), 2);
    EXPECT_TRUE(third->gameObject().activeSelf());
    EXPECT_TRUE(third->isPlaying());
    EXPECT_EQ(third->transform().position(), Vector3(7, 8, 9));

    // Each template has a pool of its own.
    ParticleSystem& smoke = MakeTemplate("Smoke", {.lifetime = 1.0f});
    ParticleSystem* puff = service.PlayAtPosition(smoke, {});
    EXPECT_NE(puff, first);
    // The first spark copy is still idle in its pool, so a pool shared by both templates would
    // have handed it out and left the count at 2.
    EXPECT_EQ(HolderCopies(service), 3);
}

TEST_F(VFXServiceTest, AnEffectReturnsAtTheFirstTickAfterItsLastParticleDied)
{
    struct Case
    {
        const char* name;
        Effect effect;
        int steps;
    };
    // Particles are born at the first frame (age 0) and die once 2 s old: after frame 9.
    const Case cases[] = {
        {"TwoSeconds", {.lifetime = 2.0f}, 9},
        {"ChildOutlivesRoot", {.lifetime = 0.5f, .childLifetime = 2.0f}, 9},
        {"HalfSecond", {.lifetime = 0.5f}, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Undoes the fixture's own SetUp, or that of the previous case. The service is local to
        // the loop body, so it is destroyed before the next TearDown resets the engine under it.
        TearDown();
        SetUp();
        VFXService service;
        ParticleSystem* instance = service.PlayAtPosition(MakeTemplate(c.name, c.effect), {});
        ASSERT_NE(instance, nullptr);
        // In ChildOutlivesRoot the root's particles are gone after step 3 but the child's live
        // until step 9, so the service has to look at the whole hierarchy and not just at the
        // root.
        EXPECT_EQ(StepsUntilReturned(service, *instance), c.steps);
    }
}

TEST_F(VFXServiceTest, TheContainerTicksTheServiceAndDisposesItWithTheScope)
{
    GameObject& scopeObject = GameObject::Create("Scope");
    TestScope& scope = scopeObject.AddComponent<TestScope>();
    VFXService& service = scope.Container()->Resolve<VFXService>();
    // Refs rather than plain pointers, because the test asks later whether the objects still
    // exist: a Ref to a destroyed object compares equal to nullptr.
    const engine::Ref<GameObject> holder(service.Holder());
    ASSERT_EQ(holder->name(), "[VFX_Service_Pool]");
    EXPECT_EQ(holder->scene().name(), "DontDestroyOnLoad");

    const engine::Ref<ParticleSystem> brief(
        service.PlayAtPosition(MakeTemplate("Brief", {.lifetime = 0.5f}), {}));
    const engine::Ref<ParticleSystem> lasting(
        service.PlayAtPosition(MakeTemplate("Lasting", {.lifetime = 60.0f}), {}));
    // No manual Tick here. The 0.5 s burst dies in frame 3, and the container's tick in frame 4
    // returns it, hence one frame more than the 3 steps counted with Step.
    Frames(4, kDt);
    ASSERT_NE(brief, nullptr);
    EXPECT_FALSE(brief->gameObject().activeSelf());
    EXPECT_TRUE(lasting->gameObject().activeSelf());

    // Disposing the scope destroys the idle copy in the pool, while the copy that is still playing
    // and the holder stay.
    scope.Dispose();
    Frames(1, kDt);
    EXPECT_EQ(brief, nullptr);
    ASSERT_NE(lasting, nullptr);
    EXPECT_TRUE(lasting->isPlaying());
    EXPECT_NE(holder, nullptr);
}

TEST_F(VFXServiceTest, AnAttachedEffectFollowsItsTargetUntilItEnds)
{
    VFXService service;
    ParticleSystem& trail = MakeTemplate("Trail", {.lifetime = 1.0f});
    FakeEntity player;
    player.position = {1, 0, 0};

    ParticleSystem* instance = service.Play(trail, player);
    ASSERT_NE(instance, nullptr);
    // The copy is at the target as soon as Play returns, before any tick has moved it.
    EXPECT_EQ(instance->transform().position(), Vector3(1, 0, 0));
    for (const float x : {2.0f, 3.0f})
    {
        player.position = {x, 0, 0};
        Step(service);
        EXPECT_EQ(instance->transform().position(), Vector3(x, 0, 0));
    }

    // Two steps ran in the loop above, so three more complete the five of a 1 s burst.
    EXPECT_EQ(StepsUntilReturned(service, *instance), 3);
    // The ended attachment no longer moves the copy once it plays elsewhere.
    ASSERT_EQ(service.PlayAtPosition(trail, {0, 5, 0}), instance);
    player.position = {9, 9, 9};
    Step(service);
    EXPECT_EQ(instance->transform().position(), Vector3(0, 5, 0));
}

TEST_F(VFXServiceTest, PoolEndsAnAttachedEffectEarly)
{
    struct Case
    {
        bool instant;
        int stepsUntilReturned;
    };
    // A looping emitter stopped after frame 2: its last particles (born then) live 1 s more.
    const Case cases[] = {{true, 0}, {false, 4}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.instant ? "instant" : "fading");
        TearDown();
        SetUp();
        VFXService service;
        ParticleSystem& stream = MakeTemplate("Stream", {.lifetime = 1.0f, .looping = true});
        FakeEntity player;
        ParticleSystem* instance = service.Play(stream, player);
        ASSERT_NE(instance, nullptr);
        Step(service, 2);
        ASSERT_GT(instance->particleCount(), 0);

        service.Pool(*instance, c.instant);
        EXPECT_FALSE(instance->isEmitting());
        // Compares two booleans to check both directions: no particles left when instant, some
        // left when fading.
        EXPECT_EQ(instance->particleCount() == 0, c.instant);
        // When fading, the particles born in frame 2 are 1 s old in frame 6, four steps on. When
        // instant, the copy is already inactive as Pool returns, which counts as 0.
        EXPECT_EQ(StepsUntilReturned(service, *instance), c.stepsUntilReturned);

        // Reused at once: the old attachment must not drag it to the old target.
        ASSERT_EQ(service.PlayAtPosition(stream, {0, 5, 0}), instance);
        player.position = {9, 9, 9};
        Step(service);
        EXPECT_EQ(instance->transform().position(), Vector3(0, 5, 0));
        // A looping stream does not end by itself, so an inactive copy here would mean that the
        // earlier Pool call still had an effect on the new play.
        EXPECT_TRUE(instance->gameObject().activeSelf());
        EXPECT_EQ(log->Count(engine::LogType::Error), 0U);
    }
}

TEST_F(VFXServiceTest, PoolEndsAnEffectNeverPlayedHereEarlyAndPutsItInNoPool)
{
    struct Case
    {
        bool instant;
        bool particlesLeft;
    };
    for (const Case c : {Case{false, true}, Case{true, false}})
    {
        SCOPED_TRACE(c.instant ? "instant" : "fading");
        TearDown();
        SetUp();
        VFXService service;
        // A looping effect with a child, placed in the scene and played by someone else.
        ParticleSystem& stream =
            MakeTemplate("Stream", {.lifetime = 1.0f, .childLifetime = 2.0f, .looping = true});
        stream.gameObject().SetActive(true);
        stream.Play();
        Step(service, 2);
        ParticleSystem& child = *stream.transform().GetChild(0)->gameObject().GetComponent<ParticleSystem>();
        ASSERT_GT(stream.particleCount(), 0);
        ASSERT_GT(child.particleCount(), 0);

        // This service did not hand out `stream`, so there is no pool to return it to; Pool still
        // has to stop the root and its child, and clear both when instant.
        service.Pool(stream, c.instant);
        EXPECT_FALSE(stream.isEmitting());
        EXPECT_FALSE(child.isEmitting());
        EXPECT_EQ(stream.particleCount() > 0, c.particlesLeft);
        EXPECT_EQ(child.particleCount() > 0, c.particlesLeft);
        // After this third frame the oldest particles are 0.5 s old, below the 1 s of the root and
        // the 2 s of the child, so in the fading case both must still have some.
        Step(service);
        EXPECT_EQ(stream.particleCount() > 0, c.particlesLeft) << "it stopped emitting but was not cleared";

        // Not returned to a pool: it stays where it is, and plays copy the template afresh.
        EXPECT_TRUE(stream.gameObject().activeSelf());
        EXPECT_EQ(stream.transform().parent(), nullptr);
        ParticleSystem* copy = service.PlayAtPosition(stream, {});
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, &stream);
        EXPECT_EQ(HolderCopies(service), 1);
        // The streamed part is evaluated when the check fails, which means there is a message, so
        // front() is not called on an empty list.
        EXPECT_TRUE(log->messages.empty()) << log->messages.front().text;
    }
}

TEST_F(VFXServiceTest, PoolOfAnEffectAlreadyBackInItsPoolStopsItAndReleasesNothingTwice)
{
    for (const bool instant : {false, true})
    {
        SCOPED_TRACE(instant ? "instant" : "fading");
        TearDown();
        SetUp();
        VFXService service;
        ParticleSystem& spark = MakeTemplate("Spark", {.lifetime = 0.5f});
        ParticleSystem* instance = service.PlayAtPosition(spark, {});
        ASSERT_NE(instance, nullptr);
        ASSERT_EQ(StepsUntilReturned(service, *instance), 3);

        // Someone who kept the pointer plays the pooled copy behind the service's back.
        instance->Play(false);
        instance->Emit(3);
        ASSERT_TRUE(instance->isEmitting());
        service.Pool(*instance, instant);
        EXPECT_FALSE(instance->isEmitting());
        // No frame has run since Emit, so the fading case still has exactly the 3 emitted
        // particles.
        EXPECT_EQ(instance->particleCount(), instant ? 0 : 3);
        EXPECT_FALSE(instance->gameObject().activeSelf()) << "still in its pool";

        // In the pool once: handed out once, then a new copy. No double-release error.
        instance->Clear(false);
        EXPECT_EQ(service.PlayAtPosition(spark, {}), instance);
        // A double release would put the copy in the pool twice and hand it to two plays at once.
        EXPECT_NE(service.PlayAtPosition(spark, {}), instance);
        EXPECT_EQ(HolderCopies(service), 2);
        EXPECT_TRUE(log->messages.empty()) << log->messages.front().text;
    }
}

TEST_F(VFXServiceTest, TemplatesThatCannotBeCopiedLogAnErrorAndPlayNothing)
{
    struct Case
    {
        const char* name;
        // A plain function pointer, so the lambdas below capture nothing. Each is called after the
        // case's SetUp, because a template registered earlier would not belong to the renewed
        // engine state.
        ParticleSystem& (*make)();
        const char* error;
    };
    const Case cases[] = {
        {"DestroyedTemplate",
         []() -> ParticleSystem& {
             ParticleSystem& system = MakeTemplate("Gone", {});
             engine::Object::Destroy(system.gameObject());
             return system;
         },
         "[VFXService] Gone(Clone): the effect has no particle system"},
        {"CopyWithoutParticleSystem",
         []() -> ParticleSystem& {
             // The template builds an object without a particle system. The scene object below
             // shares nothing with it but the name, which is enough for the service to find the
             // template.
             engine::Templates::Register("Bare", [](GameObject&) {});
             GameObject& object = GameObject::Create("Bare");
             object.SetActive(false);
             return object.AddComponent<ParticleSystem>();
         },
         "[VFXService] Bare: the effect has no particle system"},
        {"NoRegisteredTemplate",
         []() -> ParticleSystem& {
             GameObject& object = GameObject::Create("Handmade");
             object.SetActive(false);
             return object.AddComponent<ParticleSystem>();
         },
         "[VFXService] Handmade: no registered template to copy the effect from"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        VFXService service;
        ParticleSystem& effect = c.make();
        FakeEntity player;
        EXPECT_EQ(service.PlayAtPosition(effect, {}), nullptr);
        EXPECT_EQ(service.Play(effect, player), nullptr);
        EXPECT_TRUE(log->Contains(engine::LogType::Error, c.error));
        // One error from each of the two plays: a failed first attempt must not silence the
        // second.
        EXPECT_EQ(log->Count(engine::LogType::Error), 2U);
        Frames(1, kDt);
        service.Tick();
        // A failed play leaves nothing under the holder, not even the copy built from "Bare".
        EXPECT_EQ(HolderCopies(service), 0);
    }
}

TEST_F(VFXServiceTest, ACopyThatPoolsOtherEffectsWhenItIsReturnedDoesNotBreakTheTick)
{
    VFXService service;
    // Ten seconds outlast the test, so the two spark copies can become inactive here through Pool
    // and not by running out.
    ParticleSystem& spark = MakeTemplate("Spark", {.lifetime = 10.0f});
    ParticleSystem& flash = MakeTemplate("Flash", {.lifetime = 0.5f});
    ParticleSystem* first = service.PlayAtPosition(spark, {});
    ParticleSystem* second = service.PlayAtPosition(spark, {});
    ParticleSystem* last = service.PlayAtPosition(flash, {});
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(last, nullptr);
    // Returned first (the walk runs from the end), it pools the others from its OnDisable.
    last->gameObject().AddComponent<DisableHook>().onDisable = [&] {
        // Runs inside Tick, while the service is still walking its playing effects, and takes two
        // more of them out of that walk.
        service.Pool(*first, true);
        service.Pool(*second, true);
    };

    // The 0.5 s flash ends in step 3, and the same tick must also have returned both sparks
    // through the hook.
    EXPECT_EQ(StepsUntilReturned(service, *last), 3);
    EXPECT_FALSE(first->gameObject().activeSelf());
    EXPECT_FALSE(second->gameObject().activeSelf());
    // One more tick, now with nothing left playing, to show that no stale entry is returned a
    // second time.
    Step(service);
    EXPECT_EQ(log->Count(engine::LogType::Error), 0U);
    EXPECT_EQ(log->Count(engine::LogType::Warning), 0U);
}

TEST_F(VFXServiceTest, CopiesDestroyedBySomeoneElseAreDroppedAndNeverHandedOut)
{
    VFXService service;
    ParticleSystem& spark = MakeTemplate("Spark", {.lifetime = 10.0f});
    FakeEntity player;
    // One copy is attached and playing, the other goes to the pool, so the destruction below hits
    // both places where the service keeps copies.
    const engine::Ref<ParticleSystem> playing(service.Play(spark, player));
    const engine::Ref<ParticleSystem> pooled(service.PlayAtPosition(spark, {}));
    ASSERT_NE(pooled, nullptr);
    service.Pool(*pooled, true);

    engine::Object::Destroy(playing->gameObject());
    engine::Object::Destroy(pooled->gameObject());
    Step(service);
    Step(service);
    ASSERT_EQ(playing, nullptr);
    ASSERT_EQ(pooled, nullptr);

    ParticleSystem* fresh = service.PlayAtPosition(spark, {});
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->isPlaying());
    // Just the fresh copy: the two destroyed ones are gone from the holder, and the pool did not
    // offer the dead one.
    EXPECT_EQ(HolderCopies(service), 1);
    service.Pool(*fresh, true);
    // The pool still works after losing a copy: what goes in comes out again.
    EXPECT_EQ(service.PlayAtPosition(spark, {}), fresh);
    EXPECT_EQ(log->Count(engine::LogType::Error), 0U);
}

}
}
