/*
 * Exercises the pool system: Spawn builds an instance from a template or hands back a returned
 * one, and Despawn takes it in again. Probe instances write their injection and pool hooks to a
 * journal owned by the fixture, so the tests can compare the exact order and number of calls.
 * Objects destroyed by the pool or by a test are freed only after a frame, hence the Frames(1)
 * calls before the checks on dead instances. The last tests use real particle effects, which go
 * back to their pool by themselves.
 */
#include "foundation/toolkit/PoolSystem.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/JsonReader.h"
#include "engine/assets/Resources.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/ContainerBuilder.h"
#include "engine/di/ObjectResolver.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/toolkit/PoolConfig.h"
#include "foundation/toolkit/PoolableParticle.h"
#include "tests/support/game/GameTest.h"

namespace snowsling::tests
{
namespace
{

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

/// A pooled component that journals its injection and pool hooks as "<name> <call>".
class Probe final : public engine::Behaviour, public IPoolableItem, public engine::Injectable<Probe>
{
public:
    // Not owned: it points to the fixture's vector, or is null on a Probe that should stay silent.
    std::vector<std::string>* journal = nullptr;
    std::shared_ptr<const snowsling::PoolConfig> config;

    // The argument is ignored. Asking for it is enough to show that the container can supply an
    // IPoolSystem to a pooled instance.
    void Construct(IPoolSystem&) { Note("inject"); }
    GameObject& Template() override { return gameObject(); }
    // Inside this class the name PoolConfig means this method, so the type has to be written with
    // its namespace.
    const snowsling::PoolConfig* PoolConfig() const override { return config.get(); }
    void CreateByPool() override { Note("create"); }
    void SpawnByPool() override { Note("spawn"); }
    void DespawnByPool() override { Note("despawn"); }
    void DestroyByPool() override { Note("destroy"); }

    // Appends the bare call name, such as "create", and does nothing without a journal.
    void Note(const std::string& call)
    {
        if (journal != nullptr)
            journal->push_back(call);
    }
};

class PoolSystemTest : public LoggedGameTest
{
protected:
    void SetUp() override
    {
        LoggedGameTest::SetUp();
        GameObject& root = GameObject::Create("PoolSystem");
        holder = &GameObject::Create("Pooled", &root.transform()).transform();
        // Moved away from the origin so that a position taken over from the holder can be told
        // apart from a default one.
        holder->SetPosition({0.0f, -100.0f, 0.0f});
        pools = &root.AddComponent<PoolSystem>();
        pools->SetDefaultParent(holder);
        engine::ContainerBuilder builder;
        // Registered under its interfaces as well as its own type, because Probe::Construct asks
        // for IPoolSystem.
        builder.RegisterComponent(*pools).AsSelf().AsImplementedInterfaces();
        container = builder.Build();
    }

    void TearDown() override
    {
        // The container refers to the pool component, so it is released before the base class
        // tears the game down.
        container.reset();
        LoggedGameTest::TearDown();
    }

    /// A template object whose copies carry a Probe with this configuration.
    Probe& ProbeTemplate(PoolConfig config = PoolConfig(10, 20, PoolType::Stack))
    {
        // The builder lambda runs again for each instance, long after this function has returned.
        // It therefore holds the configuration by shared pointer and the journal by its address in
        // the fixture, and captures no local by reference.
        auto shared = std::make_shared<const PoolConfig>(config);
        std::vector<std::string>* sink = &journal;
        GameObject& object =
            PoolSystem::CreateTemplateObject(engine::Template("Probe", [sink, shared](GameObject& root) {
                Probe& probe = root.AddComponent<Probe>();
                probe.journal = sink;
                probe.config = shared;
            }));
        Probe& probe = *object.GetComponent<Probe>();
        // Only this one object is silenced. Instances come from the lambda, which sets their
        // journal afresh.
        probe.journal = nullptr; // the template itself takes no part
        return probe;
    }

    // The warning ends in the object's name, which for an instance is the template's name followed
    // by "(Clone)".
    bool Warned(const std::string& name)
    {
        return log->Contains(engine::LogType::Warning,
                             "[PoolSystem] Despawn of an object that is not spawned by this pool system: " +
                                 name);
    }

    std::vector<std::string> journal;
    engine::Transform* holder = nullptr;
    PoolSystem* pools = nullptr;
    std::unique_ptr<engine::ObjectResolver> container;
};

TEST_F(PoolSystemTest, ADespawnedInstanceComesBackOnTheNextSpawnMadeAndInjectedOnce)
{
    Probe& probeTemplate = ProbeTemplate();
    Probe* first = pools->Spawn(probeTemplate);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, &probeTemplate);
    EXPECT_EQ(first->transform().parent(), holder);
    EXPECT_TRUE(first->gameObject().activeSelf());

    pools->Despawn(*first);
    EXPECT_EQ(pools->Spawn(probeTemplate), first);
    // One "inject" and one "create" for two spawns show that the second reused the instance. They
    // also show that the base amount of 10 is not built in advance by a spawn.
    EXPECT_EQ(journal, (std::vector<std::string>{"inject", "create", "spawn", "despawn", "spawn"}));
}

TEST_F(PoolSystemTest, EachPoolTypeHandsBackTheLastReturnedAndKeepsAtMostItsMaximum)
{
    for (PoolType type : {PoolType::Stack, PoolType::LinkedList})
    {
        SCOPED_TRACE(static_cast<int>(type));
        // The configuration belongs to the template, so each type needs a template, and with it a
        // pool, of its own.
        Probe& probeTemplate = ProbeTemplate(PoolConfig(10, 20, type));
        Probe* a = pools->Spawn(probeTemplate);
        Probe* b = pools->Spawn(probeTemplate);
        pools->Despawn(*a);
        pools->Despawn(*b);
        // B went back last and comes out first. The linked list has to follow the same order as
        // the stack.
        EXPECT_EQ(pools->Spawn(probeTemplate), b);
        EXPECT_EQ(pools->Spawn(probeTemplate), a);

        // B and A are out again, and 23 more make 25 instances, five above the maximum of 20. The
        // order of this vector is the order of return, which the index 19 below depends on.
        std::vector<Probe*> out{b, a};
        for (int i = 2; i < 25; ++i)
            out.push_back(pools->Spawn(probeTemplate));
        journal.clear();
        for (Probe* probe : out)
            pools->Despawn(*probe);
        // The first 20 are kept; each of the last 5 is returned, then destroyed.
        const std::vector<std::string> kept(20, "despawn");
        EXPECT_EQ(std::vector<std::string>(journal.begin(), journal.begin() + 20), kept);
        EXPECT_EQ(std::vector<std::string>(journal.begin() + 20, journal.end()),
                  (std::vector<std::string>{"despawn", "destroy", "despawn", "destroy", "despawn", "destroy",
                                            "despawn", "destroy", "despawn", "destroy"}));
        // A raw pointer could not tell that its object is gone. The Ref compares equal to null
        // once the frame has freed it.
        const engine::Ref<Probe> dropped(out.back());
        Frames(1);
        EXPECT_EQ(dropped, nullptr);

        journal.clear();
        // Index 19 is the twentieth and last instance that was kept. The 19 spawns after it empty
        // the pool without creating anything.
        EXPECT_EQ(pools->Spawn(probeTemplate), out[19]);
        for (int i = 1; i < 20; ++i)
            pools->Spawn(probeTemplate);
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "create"), 0);
        pools->Spawn(probeTemplate);
        EXPECT_EQ(journal.back(), "spawn");
        EXPECT_EQ(journal[journal.size() - 2], "create"); // the 21st needs a new one
    }
}

TEST_F(PoolSystemTest, DespawnOfAnInstanceNotHandedOutOnlyWarns)
{
    Probe& probeTemplate = ProbeTemplate();
    Probe* probe = pools->Spawn(probeTemplate);
    pools->Despawn(*probe);
    journal.clear();

    pools->Despawn(*probe); // already returned
    EXPECT_TRUE(Warned("Probe(Clone)"));
    GameObject& stranger = GameObject::Create("Stranger");
    pools->Despawn(stranger);
    EXPECT_TRUE(Warned("Stranger"));
    EXPECT_TRUE(journal.empty());

    // Returned once, so handed out once.
    EXPECT_EQ(pools->Spawn(probeTemplate), probe);
    // Had the second Despawn stored the Probe again, this spawn would hand the same instance to
    // two users at once.
    EXPECT_NE(pools->Spawn(probeTemplate), probe);
}

TEST_F(PoolSystemTest, ARefusedConfigurationFailsEverySpawnAndLeavesNoPool)
{
    Probe& noMaximum = ProbeTemplate(PoolConfig(10, 0, PoolType::Stack));
    EXPECT_THROW(pools->Spawn(noMaximum), std::invalid_argument);
    // A pool left behind by the failed Spawn could let this call succeed, so it has to be refused
    // in the same way.
    EXPECT_THROW(pools->InitPool(noMaximum), std::invalid_argument); // not half made the first time

    Probe& unknownType = ProbeTemplate(PoolConfig(10, 20, static_cast<PoolType>(7)));
    // Caught by hand instead of with EXPECT_THROW because the message is checked too. The
    // ADD_FAILURE is needed since a spawn that did not throw would otherwise pass unnoticed.
    try
    {
        pools->Spawn(unknownType);
        ADD_FAILURE() << "an unknown pool type was accepted";
    }
    catch (const std::out_of_range& error)
    {
        EXPECT_NE(std::string(error.what()).find("PoolType"), std::string::npos) << error.what();
    }
    EXPECT_TRUE(journal.empty()); // nothing was built
}

TEST_F(PoolSystemTest, TemplatesThatCannotBePooledGiveNullWithAnError)
{
    // A component without a pooled item beside it, and a pooled item on an object that was not
    // made as a template (no source to copy).
    GameObject& plain = GameObject::Create("Plain");
    // Any component can be passed as a template, but a Transform on an object without a pooled
    // item gives the pool nothing to work with.
    EXPECT_EQ(pools->Spawn(plain.transform()), nullptr);
    EXPECT_TRUE(
        log->Contains(engine::LogType::Error, "[PoolSystem] Plain: the template is not a pooled item"));

    GameObject& loose = GameObject::Create("Loose");
    EXPECT_EQ(pools->Spawn(loose.AddComponent<Probe>()), nullptr);
    EXPECT_TRUE(log->Contains(engine::LogType::Error,
                              "[PoolSystem] Loose: the template has no source to build instances from"));

    // A missing configuration falls back to the defaults.
    Probe& unconfigured = ProbeTemplate();
    // Clearing it on the template is enough, because the pool reads the configuration there and
    // not from an instance. The logged name "Probe", without "(Clone)", shows the same.
    unconfigured.config = nullptr;
    EXPECT_NE(pools->Spawn(unconfigured), nullptr);
    EXPECT_TRUE(log->Contains(engine::LogType::Error,
                              "[PoolSystem] Probe: no pool configuration; using the defaults"));
}

TEST_F(PoolSystemTest, InstancesDestroyedBySomeoneElseAreNeverHandedOut)
{
    Probe& probeTemplate = ProbeTemplate();
    Probe* kept = pools->Spawn(probeTemplate);
    Probe* destroyedInactive = pools->Spawn(probeTemplate);
    Probe* destroyedOut = pools->Spawn(probeTemplate);
    pools->Despawn(*kept);
    pools->Despawn(*destroyedInactive); // now on top of the stack
    engine::Object::Destroy(destroyedInactive->gameObject());
    engine::Object::Destroy(destroyedOut->gameObject());
    // This must come before Frames(1), while the destroyed object can still be used. The pool
    // cannot refuse it yet, so dead entries have to be sorted out at the next spawn.
    pools->Despawn(*destroyedOut); // marked, not yet freed: it goes back, to be dropped later
    Frames(1);

    // Both dead instances lie above this one in the stack. The spawn has to pass over them to
    // reach it, and the next spawn finds the pool empty and builds a new instance.
    EXPECT_EQ(pools->Spawn(probeTemplate), kept);
    Probe* fresh = pools->Spawn(probeTemplate);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, kept);
    EXPECT_TRUE(fresh->gameObject().IsAlive());
}

TEST_F(PoolSystemTest, ThePlacementFormsSetParentThenPose)
{
    Probe& probeTemplate = ProbeTemplate();
    engine::Transform& parent = GameObject::Create("Parent").transform();
    // Differs from the holder's position, so the rows show which of the two an instance ends up
    // with.
    parent.SetPosition({5.0f, 0.0f, 0.0f});
    const Vector3 at{1.0f, 2.0f, 3.0f};
    const Vector3 euler{0.0f, 90.0f, 0.0f};
    const Quaternion turned = Quaternion::Euler(euler);
    // Expected for the form that gives only a parent: the instance keeps the world position it had
    // under the holder, (0, −100, 0), and does not jump to the new parent at (5, 0, 0).
    const Vector3 holderPosition = holder->position();

    struct Case
    {
        const char* form;
        std::function<Probe*()> spawn;
        engine::Transform* parent;
        Vector3 position;
        Quaternion rotation;
    };
    const Case cases[] = {
        {"position", [&] { return pools->Spawn(probeTemplate, at); }, holder, at, Quaternion::identity},
        {"position, euler", [&] { return pools->Spawn(probeTemplate, at, euler); }, holder, at, turned},
        {"parent", [&] { return pools->Spawn(probeTemplate, &parent); }, &parent, holderPosition,
         Quaternion::identity},
        {"parent, position", [&] { return pools->Spawn(probeTemplate, &parent, at); }, &parent, at,
         Quaternion::identity},
        {"parent, position, euler", [&] { return pools->Spawn(probeTemplate, &parent, at, euler); }, &parent,
         at, turned},
        {"parent, position, rotation", [&] { return pools->Spawn(probeTemplate, &parent, at, turned); },
         &parent, at, turned},
    };
    for (const Case& c : cases)
    {
        // Nothing is despawned between the rows, so each gets a newly built instance and cannot
        // inherit the pose of an earlier one.
        Probe* probe = c.spawn();
        ASSERT_NE(probe, nullptr) << c.form;
        EXPECT_EQ(probe->transform().parent(), c.parent) << c.form;
        EXPECT_EQ(probe->transform().position(), c.position) << c.form;
        EXPECT_EQ(probe->transform().rotation(), c.rotation) << c.form;
    }
}

TEST_F(PoolSystemTest, PoolConfigurationsReadTheirTypeByNumberOrName)
{
    // The poolType is raw JSON text, which is why names carry their own quotes and numbers do not.
    // A null error means that the row must log none.
    struct Case
    {
        const char* poolType;
        PoolType expected;
        const char* error;
    };
    const Case cases[] = {
        {"0", PoolType::Stack, nullptr},
        {"1", PoolType::LinkedList, nullptr},
        {"\"Stack\"", PoolType::Stack, nullptr},
        {"\"LinkedList\"", PoolType::LinkedList, nullptr},
        {"\"Queue\"", PoolType::Stack, "[PoolConfig] Pools/Test: unknown poolType \"Queue\"; using Stack"},
        {"2", PoolType::Stack, "[PoolConfig] Pools/Test: unknown poolType 2; using Stack"},
    };
    for (const Case& c : cases)
    {
        // Without this the count below would include the errors of earlier rows.
        log->Clear();
        // Starts with a type and amounts that differ from what most rows expect, so a fallback to
        // Stack must really be assigned and not merely left over.
        PoolConfig config(1, 1, PoolType::LinkedList);
        const auto json =
            nlohmann::json::parse(std::string("{\"basePooledAmount\": 4, \"maxPooledAmount\": 9, "
                                              "\"poolType\": ") +
                                  c.poolType + "}");
        engine::AssetTraits<PoolConfig>::Read(engine::JsonReader(json, "Pools/Test"), config);
        EXPECT_EQ(config.BasePooledAmount(), 4) << c.poolType;
        EXPECT_EQ(config.MaxPooledAmount(), 9) << c.poolType;
        EXPECT_EQ(config.GetPoolType(), c.expected) << c.poolType;
        EXPECT_EQ(log->Count(engine::LogType::Error), c.error != nullptr ? 1u : 0u) << c.poolType;
        if (c.error != nullptr)
        {
            EXPECT_TRUE(log->Contains(engine::LogType::Error, c.error)) << c.poolType;
        }
    }

    // The shipped configurations load and make working pools.
    for (const char* path : {"Pools/ParticlePool", "Pools/ProjectilePool", "Pools/ImagePool"})
    {
        std::shared_ptr<PoolConfig> shipped = engine::Resources::Load<PoolConfig>(path);
        ASSERT_NE(shipped, nullptr) << path;
        EXPECT_GE(shipped->MaxPooledAmount(), 1) << path;
        // The loaded configuration is copied into a new template, so each path is tried with its
        // own pool.
        EXPECT_NE(pools->Spawn(ProbeTemplate(*shipped)), nullptr) << path;
    }
    EXPECT_EQ(engine::Resources::Load<PoolConfig>("Pools/ImagePool")->GetPoolType(), PoolType::LinkedList);
}

/// A one-shot effect: half a second of emission, particles living 0.3 s.
engine::Template SparkTemplate(bool withParticles)
{
    return engine::Template("Spark", [withParticles](GameObject& root) {
        if (withParticles)
        {
            engine::ParticleSystem& system = root.AddComponent<engine::ParticleSystem>();
            // Emission ends after 0.5 s and the last particle dies at most 0.3 s later, so the
            // effect is over by 0.8 s. Looping has to be off, or it would never finish.
            system.main().duration = 0.5f;
            system.main().looping = false;
            system.main().startLifetime = 0.3f;
            system.emission().rateOverTime = 20.0f;
        }
        PoolableParticle& particle = root.AddComponent<PoolableParticle>();
        particle.poolConfig = std::make_shared<const PoolConfig>(4, 8, PoolType::Stack);
    });
}

TEST_F(PoolSystemTest, AFinishedParticleEffectReturnsItselfToItsPool)
{
    PoolableParticle& spark =
        *PoolSystem::CreateTemplateObject(SparkTemplate(true)).GetComponent<PoolableParticle>();
    PoolableParticle* effect = pools->Spawn(spark, Vector3{1.0f, 0.0f, 0.0f});
    ASSERT_NE(effect, nullptr);
    const engine::ParticleSystem& system = *effect->particleSystem.TryGet();
    // The template does not set this. The stop callback is how the effect learns that it has
    // finished and can go back to the pool.
    EXPECT_EQ(system.main().stopAction, engine::ParticleSystemStopAction::Callback);

    Frames(30); // half a second: still emitting
    EXPECT_TRUE(effect->gameObject().activeSelf());
    EXPECT_GT(system.particleCount(), 0);

    // Sixty frames make one second in total, past the 0.8 s that the effect can last.
    Frames(30); // the last particles have died
    // The test never calls Despawn, so an inactive object means that the effect returned itself.
    EXPECT_FALSE(effect->gameObject().activeSelf());
    EXPECT_EQ(pools->Spawn(spark), effect);
    EXPECT_TRUE(effect->gameObject().activeSelf());
    EXPECT_TRUE(system.isPlaying()); // replayed from the start
    // A warning here would mean that the effect had been returned a second time.
    EXPECT_FALSE(log->Contains(
        engine::LogType::Warning,
        "[PoolSystem] Despawn of an object that is not spawned by this pool system: Spark(Clone)"));
}

TEST_F(PoolSystemTest, AParticleEffectWithoutAParticleSystemStillPools)
{
    PoolableParticle& spark =
        *PoolSystem::CreateTemplateObject(SparkTemplate(false)).GetComponent<PoolableParticle>();
    PoolableParticle* effect = pools->Spawn(spark);
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(log->Contains(engine::LogType::Error, "[PoolableParticle] Spark(Clone): no particle system"));

    // With no particle system there is no stop callback to wait for, so the instance has to be
    // returned by hand.
    pools->Despawn(*effect);
    EXPECT_FALSE(effect->gameObject().activeSelf());
    EXPECT_EQ(pools->Spawn(spark), effect);
}

}
}
