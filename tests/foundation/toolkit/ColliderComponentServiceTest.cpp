/*
 * Checks the lookup from a collider to the component registered for it, which is kept apart for
 * each component type. The fixture puts two colliders and one Obstacle on object A and a second
 * Obstacle on object B. The tests then register, deregister or destroy these and read the outcome
 * back, mostly through Find. Destroyed objects are freed only once a frame has run, so Frames(1)
 * stands between a Destroy and the checks that rely on it.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "foundation/toolkit/ColliderComponentService.h"
#include "tests/support/game/GameTest.h"

namespace snowsling::tests
{

namespace
{

using engine::Collider;
using engine::GameObject;

class Obstacle : public engine::Behaviour
{
};

class Surface : public engine::Behaviour
{
};

class Ramp final : public Surface
{
};

class ColliderComponentServiceTest : public GameTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the objects below are created in the game it
        // prepares.
        GameTest::SetUp();
        GameObject& first = GameObject::Create("A");
        _c = &first.AddComponent<engine::BoxCollider>();
        _d = &first.AddComponent<engine::SphereCollider>();
        _a = &first.AddComponent<Obstacle>();
        // B has no collider of its own, so a lookup that yields b() proves that ownership comes
        // from the list given to Register and not from a shared game object.
        _b = &GameObject::Create("B").AddComponent<Obstacle>();
    }

    // Returns what TryGet wrote to its out parameter, after checking that the bool agrees with it:
    // true with a component, false with null.
    template <typename T>
    T* Find(const Collider& collider) const
    {
        T* found = nullptr;
        const bool ok = service.TryGet<T>(&collider, found);
        EXPECT_EQ(ok, found != nullptr);
        return found;
    }

    Collider& c() const { return *_c; }
    Collider& d() const { return *_d; }
    Obstacle& a() const { return *_a; }
    Obstacle& b() const { return *_b; }

    ColliderComponentService service;

private:
    Collider* _c = nullptr;
    Collider* _d = nullptr;
    Obstacle* _a = nullptr;
    Obstacle* _b = nullptr;
};

}

TEST_F(ColliderComponentServiceTest, LastRegistrationWinsAndDeregisteringLeavesOthersTheirColliders)
{
    // A starts with both colliders. B's registration then takes C alone, so A's entry for D has to
    // survive it.
    service.Register(a(), {&c(), &d()});
    service.Register(b(), {&c()});
    EXPECT_EQ(Find<Obstacle>(c()), &b());
    EXPECT_EQ(Find<Obstacle>(d()), &a());

    service.Deregister(a());
    EXPECT_EQ(Find<Obstacle>(c()), &b()); // taken over by B before A went
    EXPECT_EQ(Find<Obstacle>(d()), nullptr);

    service.Deregister(b());
    EXPECT_EQ(Find<Obstacle>(c()), nullptr);

    // A component the holder does not know, and a type with no holder, change nothing.
    service.Deregister(b());
    EXPECT_EQ(Find<Obstacle>(d()), nullptr);
    EXPECT_EQ(Find<Surface>(c()), nullptr);
}

TEST_F(ColliderComponentServiceTest, TakingAColliderBackMakesItTheOwnersAgain)
{
    service.Register(a(), {&c()});
    service.Register(b(), {&c()});
    service.Register(a(), {&c()});
    EXPECT_EQ(Find<Obstacle>(c()), &a());
    service.Deregister(b()); // B's list still names C, but C no longer maps to B
    EXPECT_EQ(Find<Obstacle>(c()), &a());
    service.Deregister(a());
    EXPECT_EQ(Find<Obstacle>(c()), nullptr);
}

TEST_F(ColliderComponentServiceTest, ComponentsAreFiledUnderTheTypeNamedAtTheCall)
{
    Ramp& ramp = b().gameObject().AddComponent<Ramp>();
    // The explicit argument files the Ramp under its base type Surface, and later lookups must
    // name that same type.
    service.Register<Surface>(ramp, {&d()});
    service.Register(a(), {&c()});

    EXPECT_EQ(Find<Surface>(d()), &ramp);
    EXPECT_EQ(Find<Ramp>(d()), nullptr); // its run-time type has no holder
    EXPECT_EQ(Find<Obstacle>(d()), nullptr); // another type's holder does not know D
    EXPECT_EQ(Find<Surface>(c()), nullptr);
    // Starts non-null, so the null seen afterwards must have been written by the failed TryGet.
    Obstacle* none = &a();
    EXPECT_FALSE(service.TryGet<Obstacle>(nullptr, none));
    EXPECT_EQ(none, nullptr);
}

TEST_F(ColliderComponentServiceTest, FreedCollidersAndComponentsNoLongerAnswer)
{
    service.Register(a(), {&c()});
    service.Register(b(), {&d()});
    const Collider* freedCollider = &c();
    // Covers both halves of an entry: C is freed while its owner A lives, and B is freed while its
    // collider D lives.
    engine::Object::Destroy(c());
    engine::Object::Destroy(b());
    Frames(1);

    Obstacle* found = &a();
    EXPECT_FALSE(service.TryGet<Obstacle>(freedCollider, found));
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(Find<Obstacle>(d()), nullptr);

    // A new collider (maybe at the freed one's address) starts unowned.
    Collider& fresh = a().gameObject().AddComponent<engine::BoxCollider>();
    EXPECT_EQ(Find<Obstacle>(fresh), nullptr);
    service.Register(a(), {&fresh});
    EXPECT_EQ(Find<Obstacle>(fresh), &a());
}

TEST_F(ColliderComponentServiceTest, ObjectsFreedWithoutDeregisteringAreSweptAway)
{
    // A model swapped again and again, each copy freed without deregistering (as a component
    // that never woke would be).
    for (int i = 0; i < 300; ++i)
    {
        GameObject& model = GameObject::Create("Model");
        service.Register(model.AddComponent<Obstacle>(), {&model.AddComponent<engine::BoxCollider>()});
        engine::Object::Destroy(&model);
        Frames(1);
    }
    // The loop registers 300 colliders in all. A bound of 64 shows that dead entries are dropped
    // along the way without fixing the moment at which that happens.
    EXPECT_LE(service.HeldColliderCount(), 64u) << "what is freed does not pile up";

    service.Register(a(), {&c()});
    EXPECT_EQ(Find<Obstacle>(c()), &a()) << "live entries are kept";
}

}
