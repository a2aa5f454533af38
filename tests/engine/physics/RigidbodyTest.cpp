/*
 * Checks how a rigid body turns queued forces, moves and settings into motion, comparing the
 * result with values worked out by hand. Gravity and drag are off by default here, so velocity
 * comes from what a test applies. Forces and moves wait in the body until the next step takes
 * them, and the tests therefore set up, step, then read. Tests that run through a table of cases
 * destroy the body and step once more before the next case starts at the same place.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/physics/PhysicsTestContext.h"

namespace engine::tests
{

namespace
{

class RigidbodyTest : public PhysicsTestContext
{
protected:
    void SetUp() override
    {
        PhysicsTestContext::SetUp();
        // Done after the base set-up, so that its settings cannot replace this one. The test that
        // needs a fall turns gravity on again.
        Physics::SetGravity(Vector3::zero);
    }

    /// A unit box with a body, no drag.
    Rigidbody& Box(const Vector3& position = Vector3::zero, float mass = 1.0f)
    {
        return PhysicsTestContext::Box(position, {.mass = mass, .drag = 0.0f, .angularDrag = 0.0f});
    }
};

}

TEST_F(RigidbodyTest, ForceModesChangeVelocityOverOneStep)
{
    // Mass 2, F = 4 along x, dt = 0.02. A unit box of mass 2 has inertia 2/6 = 1/3 per axis.
    struct Case
    {
        ForceMode mode;
        float linear; // Δv
        float angular; // Δω for a torque of 0.1
    };
    // With a step of 0.02, the rows come to 0.04 and 0.006, 0.08 and 0.002, 2 and 0.3, 4 and 0.1.
    // Force and Impulse divide by mass and inertia; Force and Acceleration are scaled by the step.
    const Case cases[] = {
        {ForceMode::Force, 4.0f * kStep / 2.0f, 0.1f * kStep * 3.0f},
        {ForceMode::Acceleration, 4.0f * kStep, 0.1f * kStep},
        {ForceMode::Impulse, 4.0f / 2.0f, 0.1f * 3.0f},
        {ForceMode::VelocityChange, 4.0f, 0.1f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Rigidbody& body = Box(Vector3::zero, 2.0f);
        // Confirms the inertia that the expected spins are built on, so a wrong tensor shows up
        // here and not as a puzzling spin.
        EXPECT_NEAR(body.inertiaTensor().y, 1.0f / 3.0f, 1e-5f);
        body.AddForce({4.0f, 0.0f, 0.0f}, c.mode);
        body.AddTorque({0.0f, 0.1f, 0.0f}, c.mode);
        // Queued until the step.
        EXPECT_EQ(body.velocity(), Vector3::zero);
        Step(1);
        EXPECT_NEAR(body.velocity().x, c.linear, 1e-5f);
        EXPECT_NEAR(body.angularVelocity().y, c.angular, 1e-5f);
        // Applied once only.
        Step(1);
        EXPECT_NEAR(body.velocity().x, c.linear, 1e-5f);
        // The next case spawns at the origin too. A box still there would overlap the new one and
        // disturb the velocities being measured, so a step is run after the destroy.
        Object::Destroy(body.gameObject());
        Step(1);
    }
}

TEST_F(RigidbodyTest, RelativeForcesAndTorquesUseTheBodyAxes)
{
    Rigidbody& body = Box();
    // The turn is made on the transform with no sync before the forces are added, so they have to
    // pick up the new rotation and not the one the body was created with.
    body.transform().SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f)); // local forward = world right
    body.AddRelativeForce(Vector3::forward, ForceMode::VelocityChange);
    // Local z points along world x after the turn, so this torque has to show up as spin about x.
    body.AddRelativeTorque({0.0f, 0.0f, 0.5f}, ForceMode::VelocityChange);
    Step(1);
    EXPECT_NEAR(body.velocity().x, 1.0f, 1e-5f);
    EXPECT_NEAR(body.velocity().z, 0.0f, 1e-5f);
    EXPECT_NEAR(body.angularVelocity().x, 0.5f, 1e-5f);
}

TEST_F(RigidbodyTest, DragFollowsTheDocumentedLawEveryStep)
{
    // ω (and v) after n steps = start · (1 − drag · dt)^n.
    struct Case
    {
        float drag;
        bool angular;
    };
    // Factors per step are 0.9 for drag 5 and 0.8 for drag 10, so ten steps leave about 0.70 and
    // 0.21 of the starting 2. Drag 60 would give 1 - 1.2 = -0.2; it is held at zero, so the body
    // stops and does not reverse.
    const Case cases[] = {{5.0f, true}, {10.0f, true}, {5.0f, false}, {60.0f, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.drag);
        Rigidbody& body = Box();
        if (c.angular)
        {
            body.SetAngularDrag(c.drag);
            body.SetAngularVelocity({0.0f, 2.0f, 0.0f});
        }
        else
        {
            body.SetDrag(c.drag);
            body.SetVelocity({2.0f, 0.0f, 0.0f});
        }
        Step(10);
        const float expected = 2.0f * std::pow(std::max(0.0f, 1.0f - c.drag * kStep), 10.0f);
        // Linear and angular drag follow the same law and differ in the axis where the starting
        // speed was put.
        const float actual = c.angular ? body.angularVelocity().y : body.velocity().x;
        EXPECT_NEAR(actual, expected, 1e-4f);
        Object::Destroy(body.gameObject());
        Step(1);
    }
}

TEST_F(RigidbodyTest, AngularVelocityIsCappedAtMaxAngularVelocity)
{
    Rigidbody& body = Box();
    body.SetAngularVelocity({0.0f, 100.0f, 0.0f});
    Step(1);
    // The cap is 7 radians per second unless it is changed.
    EXPECT_NEAR(body.angularVelocity().magnitude(), 7.0f, 1e-4f);
    body.SetMaxAngularVelocity(50.0f);
    // The speed is asked for again because the earlier step has already cut it down to 7; raising
    // the cap alone would not bring it back.
    body.SetAngularVelocity({0.0f, 100.0f, 0.0f});
    Step(1);
    EXPECT_NEAR(body.angularVelocity().magnitude(), 50.0f, 1e-3f);
}

TEST_F(RigidbodyTest, KinematicBodySwitchedToDynamicKeepsItsPoseAndFalls)
{
    Physics::SetGravity({0.0f, -9.81f, 0.0f});
    Rigidbody& body = Box({1.0f, 5.0f, 2.0f});
    body.SetKinematic(true);
    // Turned through the transform while kinematic, so the switch to dynamic must start from this
    // pose and not from the one at creation.
    body.transform().SetRotation(Quaternion::Euler(0.0f, 30.0f, 0.0f));
    Step(10);
    EXPECT_EQ(body.transform().position(), Vector3(1.0f, 5.0f, 2.0f));
    // Ten steps under gravity leave a kinematic body without any speed.
    EXPECT_EQ(body.velocity(), Vector3::zero);

    body.SetKinematic(false);
    EXPECT_EQ(body.position(), Vector3(1.0f, 5.0f, 2.0f));
    EXPECT_TRUE(body.rotation() == Quaternion::Euler(0.0f, 30.0f, 0.0f));
    Step(10);
    // Ten dynamic steps give -9.81 * 0.2 = -1.962. The ten kinematic steps before must not count,
    // or the speed would be twice as large.
    EXPECT_NEAR(body.velocity().y, -9.81f * 10.0f * kStep, 1e-4f);
    EXPECT_LT(body.transform().position().y, 5.0f);
    EXPECT_NEAR(body.transform().position().x, 1.0f, 1e-5f);
    EXPECT_TRUE(body.transform().rotation() == Quaternion::Euler(0.0f, 30.0f, 0.0f));
}

TEST_F(RigidbodyTest, CentreOfMassOffsetMakesAPushAtTheOriginTurnTheBody)
{
    struct Case
    {
        Vector3 centerOfMass;
        float expectedSpinZ; // ω = I⁻¹ · ((origin − com) × J)
    };
    // Unit box, mass 1: inertia 1/6 about the centre; an offset COM keeps the box's own tensor
    // plus the parallel-axis term of the box's centre around it.
    const Case cases[] = {{Vector3::zero, 0.0f}, {{0.0f, 0.5f, 0.0f}, 0.5f / (1.0f / 6.0f)}};
    for (const Case& c : cases)
    {
        Rigidbody& body = Box({0.0f, 0.0f, 0.0f});
        body.SetCenterOfMass(c.centerOfMass);
        // Set after the centre of mass so that it replaces the computed tensor. With the
        // parallel-axis term the inertia would be 1/6 + 1/4 = 5/12 and the spin 1.2 in place of 3.
        body.SetInertiaTensor(Vector3::one * (1.0f / 6.0f));
        // The position stays at the object's origin, whatever the centre of mass; the two are
        // separate points from here on.
        EXPECT_EQ(body.position(), Vector3::zero);
        EXPECT_EQ(body.worldCenterOfMass(), c.centerOfMass);
        body.AddForceAtPosition({1.0f, 0.0f, 0.0f}, body.position(), ForceMode::Impulse);
        Step(1);
        EXPECT_NEAR(body.angularVelocity().z, c.expectedSpinZ, 1e-4f);
        // The offset changes the spin but not the linear speed, which is impulse over mass in both
        // cases.
        EXPECT_NEAR(body.velocity().x, 1.0f, 1e-5f);
        Object::Destroy(body.gameObject());
        Step(1);
    }
}

TEST_F(RigidbodyTest, CentreOfMassIsTheVolumeWeightedMeanOfTheColliders)
{
    GameObject& go = GameObject::Create("Body");
    go.AddComponent<BoxCollider>().SetCenter({-1.0f, 0.0f, 0.0f});
    BoxCollider& big = go.AddComponent<BoxCollider>();
    big.SetCenter({1.0f, 0.0f, 0.0f});
    // Gives this box a volume of 3 against 1 for the other, so the mean is (-1 + 3) / 4 = 0.5. An
    // unweighted mean would be 0.
    big.SetSize({1.0f, 1.0f, 3.0f});
    Rigidbody& body = go.AddComponent<Rigidbody>();
    EXPECT_NEAR(body.centerOfMass().x, (-1.0f * 1.0f + 1.0f * 3.0f) / 4.0f, 1e-5f);
    body.SetCenterOfMass({0.0f, -1.0f, 0.0f});
    EXPECT_EQ(body.centerOfMass(), Vector3(0.0f, -1.0f, 0.0f));
    EXPECT_EQ(body.position(), Vector3::zero);
    // Drops the value set by hand and goes back to the one computed from the colliders.
    body.ResetCenterOfMass();
    EXPECT_NEAR(body.centerOfMass().x, 0.5f, 1e-5f);
}

TEST_F(RigidbodyTest, ConstraintsFreezeTheirAxes)
{
    struct Case
    {
        RigidbodyConstraints constraints;
        Vector3 moves; // 1 where the position may change
        Vector3 spins; // 1 where the angular velocity may be non-zero
    };
    const Case cases[] = {
        {RigidbodyConstraints::None, {1, 1, 1}, {1, 1, 1}},
        {RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ, {0, 1, 0}, {1, 1, 1}},
        {RigidbodyConstraints::FreezeRotation, {1, 1, 1}, {0, 0, 0}},
        {RigidbodyConstraints::FreezeRotationY | RigidbodyConstraints::FreezePositionY, {1, 0, 1}, {1, 0, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.constraints));
        Rigidbody& body = Box();
        body.SetConstraints(c.constraints);
        body.AddForce({1.0f, 1.0f, 1.0f}, ForceMode::VelocityChange);
        body.AddTorque({1.0f, 1.0f, 1.0f}, ForceMode::VelocityChange);
        // Five steps at speed 1 move a free axis by 0.1, far above the threshold of 1e-4 used to
        // tell moving from frozen.
        Step(5);
        const Vector3 p = body.transform().position();
        const Vector3 w = body.angularVelocity();
        for (int axis = 0; axis < 3; ++axis)
        {
            // Compares both ways: a frozen axis that moves fails, and so does a free axis that
            // stays still.
            EXPECT_EQ(std::abs(p[axis]) > 1e-4f, c.moves[axis] > 0.0f) << "axis " << axis;
            EXPECT_EQ(std::abs(w[axis]) > 1e-4f, c.spins[axis] > 0.0f) << "axis " << axis;
        }
        if (c.spins == Vector3::zero)
        {
            EXPECT_TRUE(body.transform().rotation() == Quaternion::identity);
        }
        Object::Destroy(body.gameObject());
        Step(1);
    }
}

TEST_F(RigidbodyTest, SleepAndWake)
{
    Rigidbody& body = Box();
    body.SetVelocity({1.0f, 0.0f, 0.0f});
    body.Sleep();
    EXPECT_TRUE(body.IsSleeping());
    // Putting a body to sleep discards the speed it had, so it does not carry on when it wakes.
    EXPECT_EQ(body.velocity(), Vector3::zero);
    Step(3);
    EXPECT_TRUE(body.IsSleeping());
    EXPECT_EQ(body.transform().position(), Vector3::zero);

    // A force that is not zero wakes the body by itself; the test makes no separate wake call.
    body.AddForce({1.0f, 0.0f, 0.0f}, ForceMode::VelocityChange);
    Step(1);
    EXPECT_FALSE(body.IsSleeping());
    EXPECT_NEAR(body.velocity().x, 1.0f, 1e-5f);
}

TEST_F(RigidbodyTest, QueuedForcesReachTheNextStepOnly)
{
    struct Case
    {
        const char* what;
        // The cases pass lambdas without captures, which convert to plain function pointers, so
        // each one works only on the body it is given.
        void (*queue)(Rigidbody&); // before the first step
        void (*between)(Rigidbody&); // between the first and the second step
        bool asleep; // after the second step
        Vector3 velocity;
        Vector3 angularVelocity;
    };
    const Case cases[] = {
        {"a zero force leaves a sleeping body asleep",
         [](Rigidbody& b) {
             b.Sleep();
             // A zero force must not count as a reason to wake.
             b.AddForce(Vector3::zero, ForceMode::VelocityChange);
         },
         [](Rigidbody&) {}, true, Vector3::zero, Vector3::zero},
        {"a torque alone is applied, once",
         [](Rigidbody& b) {
             // The second step follows with nothing new queued; a torque applied again would
             // double the spin to 1.
             b.AddTorque({0.0f, 0.5f, 0.0f}, ForceMode::VelocityChange);
         },
         [](Rigidbody&) {},
         false,
         Vector3::zero,
         {0.0f, 0.5f, 0.0f}},
        {"what is queued while kinematic is dropped",
         [](Rigidbody& b) {
             b.SetKinematic(true);
             // Queued while the body cannot respond to forces. It turns dynamic before the second
             // step, when a leftover push would show as speed along x.
             b.AddForce({1.0f, 0.0f, 0.0f}, ForceMode::VelocityChange);
         },
         [](Rigidbody& b) { b.SetKinematic(false); }, false, Vector3::zero, Vector3::zero},
        {"a force queued after a step without one",
         [](Rigidbody&) {},
         [](Rigidbody& b) {
             // The first step ran with an empty queue, and that must not stop later forces from
             // getting through. At mass 1 the impulse of 2 gives a speed of 2.
             b.AddForce({0.0f, 0.0f, 2.0f}, ForceMode::Impulse);
         },
         false,
         {0.0f, 0.0f, 2.0f},
         Vector3::zero},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Rigidbody& body = Box();
        c.queue(body);
        Step(1);
        c.between(body);
        Step(1);
        EXPECT_EQ(body.IsSleeping(), c.asleep);
        EXPECT_LT((body.velocity() - c.velocity).magnitude(), 1e-5f);
        EXPECT_LT((body.angularVelocity() - c.angularVelocity).magnitude(), 1e-5f);
        Object::Destroy(body.gameObject());
        Step(1);
    }
}

TEST_F(RigidbodyTest, PositionAndMoveSemantics)
{
    Rigidbody& body = Box();
    // Setting the body's position teleports body and transform at once.
    body.SetPosition({3.0f, 0.0f, 0.0f});
    EXPECT_EQ(body.transform().position(), Vector3(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(body.position(), Vector3(3.0f, 0.0f, 0.0f));

    // A dynamic body's MovePosition teleports at the next step and keeps its velocity.
    body.SetVelocity({1.0f, 0.0f, 0.0f});
    // The queued target replaces the whole position, including the x of 3 set above.
    body.MovePosition({0.0f, 4.0f, 0.0f});
    EXPECT_EQ(body.transform().position(), Vector3(3.0f, 0.0f, 0.0f));
    Step(1);
    EXPECT_NEAR(body.transform().position().y, 4.0f, 1e-5f);
    // The step still integrates after the teleport: from x = 0 at speed 1 for 0.02 the body ends
    // at 0.02, and not at 3.02.
    EXPECT_NEAR(body.transform().position().x, kStep, 1e-5f);

    // A kinematic body's MoveRotation turns it through the step, with the matching spin.
    body.SetKinematic(true);
    body.MoveRotation(Quaternion::Euler(0.0f, 90.0f * kStep, 0.0f));
    Step(1);
    EXPECT_TRUE(body.transform().rotation() == Quaternion::Euler(0.0f, 90.0f * kStep, 0.0f));
    // The turn is 1.8 degrees in 0.02 seconds, which is 90 degrees or about 1.57 radians per
    // second.
    EXPECT_NEAR(body.angularVelocity().y, Mathf::Deg2Rad * 90.0f, 1e-3f);
}

TEST_F(RigidbodyTest, KinematicMoveHoldsWhileAChildColliderMovesLocally)
{
    // A local move of a child collider recomputes the mass properties in the same sync as
    // the queued move; the move must still reach the step.
    GameObject& go = GameObject::Create("Carrier");
    Rigidbody& body = go.AddComponent<Rigidbody>(RigidbodySettings{.isKinematic = true});
    GameObject& part = GameObject::Create("Part", &go.transform());
    part.AddComponent<BoxCollider>();
    for (int i = 1; i <= 5; ++i)
    {
        // The child moves before the body's move is queued, and both are still waiting when the
        // step begins. Five rounds with a new target each time would expose a move that is lost
        // only now and then.
        part.transform().SetLocalPosition({0.0f, 0.1f * static_cast<float>(i), 0.0f});
        body.MovePosition({0.2f * static_cast<float>(i), 0.0f, 0.0f});
        Step(1);
        EXPECT_NEAR(go.transform().position().x, 0.2f * static_cast<float>(i), 1e-5f) << "step " << i;
    }
    // The last move covered 0.2 in one step of 0.02, a speed of 10.
    EXPECT_NEAR(body.velocity().x, 0.2f / kStep, 1e-3f);
    // Follows the only collider, now at 0.1 * 5 = 0.5, which shows that the mass properties were
    // in fact recomputed during the moves.
    EXPECT_NEAR(body.centerOfMass().y, 0.5f, 1e-5f);

    // The same when the move was synced already and the centre of mass changes afterwards.
    body.MovePosition({2.0f, 0.0f, 0.0f});
    // Hands the move over before the centre of mass changes. The body stands at x = 1 after the
    // loop, so a move dropped by that change would leave it there.
    Physics::SyncTransforms();
    body.SetCenterOfMass({0.0f, -1.0f, 0.0f});
    Step(1);
    EXPECT_NEAR(go.transform().position().x, 2.0f, 1e-5f);
}

}
