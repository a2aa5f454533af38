// A body of one collider at its origin collides with that shape directly; other bodies use a
// compound of their colliders. These tests change a body between the two while it moves and
// check that nothing a game sees changes with it.

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/MathAssertions.h"
#include "tests/support/physics/ContactRecorder.h"
#include "tests/support/physics/PhysicsTestContext.h"

namespace engine::tests
{

namespace
{

class BodyShapeTest : public PhysicsTestContext
{
protected:
    /// A 0.25 m sphere collider on a new child of `body`'s object at `local`.
    static SphereCollider& ChildBall(Rigidbody& body, const Vector3& local, bool trigger = false)
    {
        GameObject& child = GameObject::Create("Child");
        child.transform().SetParent(&body.transform(), false);
        child.transform().SetLocalPosition(local);
        SphereCollider& ball = child.AddComponent<SphereCollider>();
        ball.SetRadius(0.25f);
        ball.SetTrigger(trigger);
        return ball;
    }
};

}

TEST_F(BodyShapeTest, ChangingCollidersMidFlightKeepsMotionAndNamesTheColliderThatLands)
{
    // A unit box body flies sideways 3 m above the ground; after one step its colliders
    // change, then it falls and lands. `landing` names the collider that must touch first.
    struct Case
    {
        const char* name;
        std::function<Collider*(Rigidbody&, BoxCollider&)> change;
        Vector3 centerOfMass;
    };
    const Case cases[] = {
        {"one box at the origin", [](Rigidbody&, BoxCollider& box) -> Collider* { return &box; },
         Vector3::zero},
        {"box centre moved down",
         [](Rigidbody&, BoxCollider& box) -> Collider* {
             box.SetCenter({0.0f, -0.5f, 0.0f});
             return &box;
         },
         {0.0f, -0.5f, 0.0f}},
        {"second collider on a child below",
         [](Rigidbody& body, BoxCollider&) -> Collider* {
             return &ChildBall(body, {0.0f, -1.0f, 0.0f});
         },
         // Volume-weighted: a unit box and a 0.25 m ball 1 m below it.
         {0.0f, -0.0654f / 1.0654f, 0.0f}},
        {"second collider added, then removed",
         [this](Rigidbody& body, BoxCollider& box) -> Collider* {
             SphereCollider& ball = ChildBall(body, {0.0f, -1.0f, 0.0f});
             Step();
             ball.SetEnabled(false);
             return &box;
         },
         Vector3::zero},
        {"capsule along x instead of the box",
         [](Rigidbody& body, BoxCollider& box) -> Collider* {
             box.SetEnabled(false);
             auto& capsule = body.gameObject().AddComponent<CapsuleCollider>();
             capsule.SetDirection(0);
             capsule.SetRadius(0.25f);
             capsule.SetHeight(2.0f);
             return &capsule;
         },
         Vector3::zero},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Restart();
        BoxCollider& ground = Ground();
        ContactRecorder& groundLog = ground.gameObject().AddComponent<ContactRecorder>();
        Rigidbody& body = Box({0.0f, 3.0f, 0.0f});
        ContactRecorder& bodyLog = body.gameObject().AddComponent<ContactRecorder>();
        body.SetVelocity({1.0f, 0.0f, 0.0f});
        Step();
        Collider* landing = c.change(body, *body.gameObject().GetComponent<BoxCollider>());
        Step();

        EXPECT_NEAR(body.velocity().x, 1.0f, 1e-5f);
        EXPECT_FLOAT_EQ(body.mass(), 1.0f);
        EXPECT_TRUE(Near(body.centerOfMass(), c.centerOfMass));
        body.SetVelocity(Vector3::zero);
        Simulate(2.0f);
        ASSERT_NE(groundLog.First("CE"), nullptr);
        EXPECT_EQ(groundLog.First("CE")->other, landing);
        ASSERT_NE(bodyLog.First("CE"), nullptr);
        EXPECT_EQ(bodyLog.First("CE")->self, landing);
        EXPECT_EQ(bodyLog.First("CE")->other, &ground);
        EXPECT_GT(landing->bounds().min().y, -0.05f); // resting on the ground, not in it
        EXPECT_TRUE(body.IsSleeping() || body.velocity().magnitude() < 0.05f);
    }
}

TEST_F(BodyShapeTest, LayerFilterHoldsAcrossTheSwitch)
{
    // The body's layer ignores the ground's; gaining and losing a second collider re-forms its
    // pairs, and the filter must still keep them apart.
    Physics::IgnoreLayerCollision(8, 9);
    Ground(0.0f, 9);
    Rigidbody& body = Box({0.0f, 1.0f, 0.0f}, {}, {.layer = 8});
    SphereCollider& ball = ChildBall(body, {0.0f, -0.6f, 0.0f});
    ball.gameObject().SetLayer(8);
    Step(5);
    ball.SetEnabled(false);
    Simulate(1.0f);
    EXPECT_LT(body.position().y, -1.0f);
}

TEST_F(BodyShapeTest, TriggerOnABodyOfOneColliderReportsBeforeTheSolidOneLands)
{
    // The body's solid box collides through its own shape; its trigger child (a ball reaching
    // below the box) has an object of its own and must still ride along and report.
    BoxCollider& ground = Ground();
    Rigidbody& body = Box({0.0f, 2.0f, 0.0f});
    SphereCollider& sensor = ChildBall(body, {0.0f, -0.6f, 0.0f}, true);
    ContactRecorder& sensorLog = sensor.gameObject().AddComponent<ContactRecorder>();
    ContactRecorder& bodyLog = body.gameObject().AddComponent<ContactRecorder>();
    Simulate(2.0f);

    EXPECT_EQ(sensorLog.Notices(), "TE TS");
    EXPECT_EQ(sensorLog.First("TE")->other, &ground);
    ASSERT_NE(bodyLog.First("CE"), nullptr);
    EXPECT_EQ(bodyLog.First("CE")->self, body.gameObject().GetComponent<BoxCollider>());
    EXPECT_LT(sensorLog.First("TE")->step, bodyLog.First("CE")->step);
    EXPECT_NEAR(body.position().y, 0.5f, 0.05f);
}

}
