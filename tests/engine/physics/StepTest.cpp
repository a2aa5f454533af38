/*
 * Runs small box scenes through the physics loop and checks the transforms and velocities that
 * come out. Each test builds its scene with the fixture's Ground and Box helpers, advances it with
 * Step, and reads poses back from the transforms. The scenes change between Step calls, by
 * disabling, destroying, moving or reparenting objects, so a check covers both the change reaching
 * the world and the result being written back. Expected values follow from a step of 0.02 s and 1
 * m boxes that rest with their centre at y = 0.5.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/physics/PhysicsTestContext.h"

namespace engine::tests
{

namespace
{

using StepTest = PhysicsTestContext;

/// Destroys its object in the first fixed step it sees.
class DestroyInFixedUpdate : public Behaviour
{
public:
    void FixedUpdate() override
    {
        // The flag keeps the request to a single one, even if FixedUpdate is called again before
        // the object is gone.
        if (!_done)
            Object::Destroy(gameObject());
        _done = true;
    }

private:
    bool _done = false;
};

}

TEST_F(StepTest, FallingBoxComesToRestOnTheGround)
{
    Ground();
    Rigidbody& box = Box({0.0f, 3.0f, 0.0f});
    // 150 steps are 3 s. The 2.5 m drop takes about 0.7 s, so the rest is time to settle.
    Step(150);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(box.velocity().magnitude(), 0.0f, 0.05f);
    EXPECT_NEAR(box.transform().position().x, 0.0f, 1e-3f);
}

TEST_F(StepTest, OneFixedStepPerFrameFallsByGravityTimesStep)
{
    // Zero drag leaves gravity as the only influence, so the 1e-5 tolerances can hold: the
    // velocity becomes -0.1962 and y drops by 0.003924.
    Rigidbody& box = Box({0.0f, 10.0f, 0.0f}, {.drag = 0.0f});
    Step(1);
    EXPECT_NEAR(box.velocity().y, -9.81f * kStep, 1e-5f);
    // Semi-implicit Euler: the position moves by the new velocity.
    EXPECT_NEAR(box.transform().position().y, 10.0f - 9.81f * kStep * kStep, 1e-5f);
    EXPECT_EQ(box.transform().position(), box.position());
}

TEST_F(StepTest, BodyDestroyedMidFrameLeavesTheWorld)
{
    Ground();
    Rigidbody& lower = Box({0.0f, 0.5f, 0.0f});
    Rigidbody& upper = Box({0.0f, 1.5f, 0.0f});
    Step(25);
    // The stack must stand first, or the later fall of the upper box would prove nothing.
    ASSERT_NEAR(upper.transform().position().y, 1.5f, 0.03f);

    // The removal happens inside a fixed step, not between frames. The reference lower must not be
    // used after the next Step.
    lower.gameObject().AddComponent<DestroyInFixedUpdate>();
    Step(100);
    EXPECT_NEAR(upper.transform().position().y, 0.5f, 0.03f);
}

TEST_F(StepTest, ComponentsLeavingAndRejoiningTheWorld)
{
    GameObject& ground = Ground().gameObject();
    Rigidbody& box = Box({0.0f, 0.5f, 0.0f});
    Step(10);
    ASSERT_NEAR(box.transform().position().y, 0.5f, 0.02f);

    // A disabled collider, an inactive object and a destroyed collider all stop holding it up.
    ground.GetComponent<BoxCollider>()->SetEnabled(false);
    // Ten steps of free fall cover about 0.216 m, which leaves y near 0.284. Nine would cover only
    // 0.177 m and miss the 0.3 limit, so the support has to be gone from the first step.
    Step(10);
    EXPECT_LT(box.transform().position().y, 0.3f);

    box.transform().SetPosition({0.0f, 0.5f, 0.0f});
    // Moving the transform does not stop the body. Without this reset it would start from rest
    // height at almost 2 m/s downwards.
    box.SetVelocity(Vector3::zero);
    ground.GetComponent<BoxCollider>()->SetEnabled(true);
    Step(10);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);

    ground.SetActive(false);
    Step(10);
    EXPECT_LT(box.transform().position().y, 0.3f);

    box.transform().SetPosition({0.0f, 0.5f, 0.0f});
    box.SetVelocity(Vector3::zero);
    ground.SetActive(true);
    Step(10);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);

    // Only the collider goes; the ground object itself stays active.
    Object::Destroy(ground.GetComponent<BoxCollider>());
    Step(10);
    EXPECT_LT(box.transform().position().y, 0.3f);
}

TEST_F(StepTest, TransformsSetByCodeReachTheWorldBeforeTheStep)
{
    GameObject& ground = Ground().gameObject();
    Rigidbody& box = Box({0.0f, 0.5f, 0.0f});
    Step(10);

    // A static collider moved away: the box falls.
    ground.transform().SetPosition({50.0f, -0.5f, 0.0f});
    Step(10);
    EXPECT_LT(box.transform().position().y, 0.3f);

    // A body teleported by its transform keeps its velocity and lands on the moved ground.
    box.transform().SetPosition({50.0f, 2.0f, 0.0f});
    // The box arrives still falling at roughly 2 m/s and has 1.5 m to drop; 2 s leave time to
    // settle.
    Step(100);
    EXPECT_NEAR(box.transform().position().x, 50.0f, 1e-3f);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);
}

TEST_F(StepTest, ChildBodyIsWrittenAfterItsParent)
{
    Physics::SetGravity(Vector3::zero);
    Rigidbody& parent = Box({0.0f, 0.0f, 0.0f});
    GameObject& childObject = GameObject::Create("Child", &parent.transform());
    // Five metres along z keep the two boxes from touching, so no contact disturbs their
    // velocities.
    childObject.transform().SetLocalPosition({0.0f, 0.0f, 5.0f});
    childObject.AddComponent<BoxCollider>();
    Rigidbody& child = childObject.AddComponent<Rigidbody>();
    parent.SetVelocity({1.0f, 0.0f, 0.0f});
    child.SetVelocity({0.0f, 1.0f, 0.0f});
    Step(50);
    // Each body moves by its own velocity only: the child's world pose is not dragged along.
    EXPECT_NEAR(parent.transform().position().x, 1.0f, 1e-3f);
    // 50 steps are 1 s, so the parent travels 1 m. A child carried along by its parent's transform
    // would end at x = 1 instead of 0.
    EXPECT_NEAR(child.transform().position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(child.transform().position().y, 1.0f, 1e-3f);
    EXPECT_NEAR(child.transform().position().z, 5.0f, 1e-3f);
}

TEST_F(StepTest, KinematicMovePositionSweepsAndPushes)
{
    Ground();
    Rigidbody& pushed = Box({0.0f, 0.5f, 0.0f});
    Rigidbody& pusher = Box({-1.5f, 0.5f, 0.0f}, {.isKinematic = true});
    Step(5);
    for (int i = 0; i < 20; ++i)
    {
        // The target is built from the current position, so each move needs its own Step before
        // the next is computed. At 0.04 m a step, 20 moves add up to 0.8 m.
        pusher.MovePosition(pusher.position() + Vector3(2.0f * kStep, 0.0f, 0.0f));
        Step(1);
    }
    EXPECT_NEAR(pusher.transform().position().x, -1.5f + 40.0f * kStep, 1e-4f);
    // The facing sides start 0.5 m apart. The pusher's front ends at x = -0.2, which forces the
    // other box's centre to about 0.3.
    EXPECT_GT(pushed.transform().position().x, 0.2f);
    EXPECT_NEAR(pusher.transform().position().y, 0.5f, 1e-5f);
}

}
