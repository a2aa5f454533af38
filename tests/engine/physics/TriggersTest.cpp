/*
 * Checks which contact notices colliders receive when triggers, solids and bodies meet, part or
 * change state. ContactRecorder components sit on one or both objects and log each notice with the
 * other collider and the step; Notices joins them into a short string with repeats folded, which
 * the tests compare as a whole, so order and absence count too. Gravity is off by default, which
 * leaves movement to set velocities, MovePosition or transforms. Table-driven tests call SetUp and
 * TearDown themselves to start each case from a fresh scene.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/physics/ContactRecorder.h"
#include "tests/support/physics/PhysicsTestContext.h"

namespace engine::tests
{

namespace
{

class TriggersTest : public PhysicsTestContext
{
protected:
    void SetUp() override
    {
        PhysicsTestContext::SetUp();
        // Comes after the base set-up so that zero gravity is what the tests start with. A test
        // that needs falling bodies sets it again.
        Physics::SetGravity(Vector3::zero);
    }

    /// A 2 x 2 x 2 box at the origin.
    BoxCollider& Zone(bool trigger, int layer = 0)
    {
        // The zone gets no body, so for any pair it joins the body has to come from the other
        // object.
        GameObject& go = GameObject::Create("Zone");
        go.SetLayer(layer);
        BoxCollider& box = go.AddComponent<BoxCollider>();
        box.SetSize({2.0f, 2.0f, 2.0f});
        box.SetTrigger(trigger);
        return box;
    }
};

}

TEST_F(TriggersTest, BodyPassingThroughEntersAndExitsOnceUnlessItsLayerIsIgnored)
{
    for (bool ignored : {false, true})
    {
        SCOPED_TRACE(ignored ? "layers ignored" : "layers collide");
        // Runs the set-up again for this pass, which also puts gravity back to zero.
        SetUp();
        if (ignored)
            Physics::IgnoreLayerCollision(8, 9);
        BoxCollider& zone = Zone(true, 8);
        // Both objects carry a recorder because each side must be told about the overlap and name
        // the other's collider.
        ContactRecorder& zoneLog = zone.gameObject().AddComponent<ContactRecorder>();
        GameObject& ball = GameObject::Create("Ball");
        ball.SetLayer(9);
        ball.transform().SetPosition({-3.0f, 0.0f, 0.0f});
        SphereCollider& sphere = ball.AddComponent<SphereCollider>();
        sphere.SetRadius(0.25f);
        Rigidbody& body = ball.AddComponent<Rigidbody>();
        ContactRecorder& ballLog = ball.AddComponent<ContactRecorder>();
        body.SetVelocity({5.0f, 0.0f, 0.0f});
        // 80 steps of 0.1 m carry the ball from x = -3 to about 5, fully through the zone, which
        // spans -1 to 1.
        Step(80);

        EXPECT_NEAR(body.velocity().x, 5.0f, 1e-4f); // a trigger does not push
        EXPECT_GT(ball.transform().position().x, 4.0f);
        if (ignored)
        {
            // Empty logs matter only together with the position check above: the ball did cross
            // the zone, yet nothing was reported.
            EXPECT_EQ(zoneLog.Notices(), "");
            EXPECT_EQ(ballLog.Notices(), "");
        }
        else
        {
            EXPECT_EQ(zoneLog.Notices(), "TE TS TX");
            EXPECT_EQ(ballLog.Notices(), "TE TS TX");
            EXPECT_EQ(zoneLog.First("TE")->other, &sphere);
            EXPECT_EQ(ballLog.First("TE")->other, &zone);
            // Overlap from the ball's front reaching the zone until its back leaves it (one
            // step of 0.1 m plus Bullet's contact margin either way).
            EXPECT_NEAR(zoneLog.First("TE")->otherX, -1.25f, 0.15f);
            EXPECT_NEAR(zoneLog.First("TX")->otherX, 1.25f, 0.15f);
        }
        TearDown();
    }
}

TEST_F(TriggersTest, TriggerPairsNeedABodyOnOneSide)
{
    struct Case
    {
        const char* name;
        bool moverHasBody; // kinematic, moved by MovePosition
        bool moverIsTrigger;
        bool zoneIsTrigger;
        // The zone's whole log. With no body on either side it must stay empty, even though the
        // shapes do overlap on the way.
        const char* expected;
    };
    const Case cases[] = {
        {"trigger on a body through a trigger", true, true, true, "TE TS TX"},
        {"trigger on a body through a solid", true, true, false, "TE TS TX"},
        {"solid on a body through a trigger", true, false, true, "TE TS TX"},
        {"trigger without body through a trigger", false, true, true, ""},
        {"trigger without body through a solid", false, true, false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        BoxCollider& zone = Zone(c.zoneIsTrigger);
        ContactRecorder& zoneLog = zone.gameObject().AddComponent<ContactRecorder>();
        GameObject& mover = GameObject::Create("Mover");
        mover.transform().SetPosition({-3.0f, 0.0f, 0.0f});
        mover.AddComponent<SphereCollider>().SetTrigger(c.moverIsTrigger);
        // The body is kinematic so that a solid zone cannot stop or deflect it. A null body
        // selects the plain transform path below.
        Rigidbody* body =
            c.moverHasBody ? &mover.AddComponent<Rigidbody>(RigidbodySettings{.isKinematic = true}) : nullptr;
        for (int i = 1; i <= 60; ++i)
        {
            // Computed from the index, so rounding does not build up. The mover goes from x = -3
            // to 3.
            const Vector3 target{-3.0f + 0.1f * static_cast<float>(i), 0.0f, 0.0f};
            if (body != nullptr)
                body->MovePosition(target);
            else
                mover.transform().SetPosition(target);
            // One step per move makes the overlap begin and end gradually, as a jump across the
            // zone could miss it.
            Step(1);
        }
        EXPECT_EQ(zoneLog.Notices(), c.expected);
        TearDown();
    }
}

TEST_F(TriggersTest, SwitchingToTriggerEndsTheCollisionBeforeTheTriggerBegins)
{
    // The fixture turned gravity off, and this test needs the box to land and later to fall.
    Physics::SetGravity({0.0f, -9.81f, 0.0f});
    GameObject& ground = GameObject::Create("Ground");
    ground.transform().SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<BoxCollider>().SetSize({20.0f, 1.0f, 20.0f});
    ContactRecorder& groundLog = ground.AddComponent<ContactRecorder>();
    GameObject& box = GameObject::Create("Box");
    // Starts 0.1 m above its resting height, so the collision begins during the steps and not at
    // creation.
    box.transform().SetPosition({0.0f, 0.6f, 0.0f});
    BoxCollider& collider = box.AddComponent<BoxCollider>();
    box.AddComponent<Rigidbody>();
    Step(20);
    ASSERT_EQ(groundLog.Notices(), "CE CS");

    collider.SetTrigger(true); // the box now falls through the ground
    // 1.2 s of falling is far more than the 2 m needed for the box's top to pass the underside of
    // the ground at y = -1, so the exit is reached as well.
    Step(60);
    EXPECT_LT(box.transform().position().y, -1.5f);
    EXPECT_EQ(groundLog.Notices(), "CE CS CX TE TS TX");
    // The collision ends and the trigger begins in the same step, with no step in between where
    // the pair is unreported.
    EXPECT_EQ(groundLog.First("CX")->step, groundLog.First("TE")->step);
}

TEST_F(TriggersTest, DeactivatedTriggerExitsForTheOtherSideAndReentersWhenBack)
{
    BoxCollider& zone = Zone(true);
    ContactRecorder& zoneLog = zone.gameObject().AddComponent<ContactRecorder>();
    GameObject& ball = GameObject::Create("Ball");
    ball.AddComponent<SphereCollider>().SetRadius(0.25f);
    Rigidbody& body = ball.AddComponent<Rigidbody>();
    ContactRecorder& ballLog = ball.AddComponent<ContactRecorder>();
    // The ball rests at the zone's centre for 3 s, long enough to fall asleep.
    Step(150);
    // Both sides asleep (a static trigger and a resting body): the overlap still stays.
    EXPECT_TRUE(body.IsSleeping());
    EXPECT_EQ(ballLog.Notices(), "TE TS");
    // Folded repeats hide how long the notices went on, so the last one's step is compared with
    // the current count.
    EXPECT_EQ(ballLog.notices.back().step, Loop::fixedStepCount());

    zone.gameObject().SetActive(false);
    Step(2);
    EXPECT_EQ(ballLog.Notices(), "TE TS TX");
    // The exit still names the zone's collider although its object is inactive by then.
    EXPECT_EQ(ballLog.notices.back().other, &zone);
    EXPECT_EQ(zoneLog.Notices(), "TE TS"); // an inactive object hears nothing

    zone.gameObject().SetActive(true);
    // Nothing moves when the zone returns, so the body is woken to take part in the new overlap.
    body.WakeUp();
    Step(2);
    // Coming back counts as a fresh overlap: it starts over with TE in place of resuming the
    // earlier TS.
    EXPECT_EQ(ballLog.Notices(), "TE TS TX TE TS");
}

}
