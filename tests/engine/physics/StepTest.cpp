#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/EngineTest.h"

namespace engine::tests
{

namespace
{

constexpr float kStep = 0.02f;

class StepTest : public EngineTest
{
protected:
    /// A static 20 x 1 x 20 slab whose top face is at y = 0.
    GameObject& Ground()
    {
        GameObject& go = GameObject::Create("Ground");
        go.transform().SetPosition({0.0f, -0.5f, 0.0f});
        go.AddComponent<BoxCollider>().SetSize({20.0f, 1.0f, 20.0f});
        return go;
    }

    /// A unit box with a body at `position`.
    Rigidbody& Box(const Vector3& position, const RigidbodySettings& settings = {})
    {
        GameObject& go = GameObject::Create("Box");
        go.transform().SetPosition(position);
        go.AddComponent<BoxCollider>();
        return go.AddComponent<Rigidbody>(settings);
    }
};

/// Destroys its object in the first fixed step it sees.
class DestroyInFixedUpdate : public Behaviour
{
public:
    void FixedUpdate() override
    {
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
    Frames(150, kStep);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(box.velocity().magnitude(), 0.0f, 0.05f);
    EXPECT_NEAR(box.transform().position().x, 0.0f, 1e-3f);
}

TEST_F(StepTest, OneFixedStepPerFrameFallsByGravityTimesStep)
{
    Rigidbody& box = Box({0.0f, 10.0f, 0.0f}, {.drag = 0.0f});
    Frames(1, kStep);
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
    Frames(25, kStep);
    ASSERT_NEAR(upper.transform().position().y, 1.5f, 0.03f);

    lower.gameObject().AddComponent<DestroyInFixedUpdate>();
    Frames(100, kStep);
    EXPECT_NEAR(upper.transform().position().y, 0.5f, 0.03f);
}

TEST_F(StepTest, ComponentsLeavingAndRejoiningTheWorld)
{
    GameObject& ground = Ground();
    Rigidbody& box = Box({0.0f, 0.5f, 0.0f});
    Frames(10, kStep);
    ASSERT_NEAR(box.transform().position().y, 0.5f, 0.02f);

    // A disabled collider, an inactive object and a destroyed collider all stop holding it up.
    ground.GetComponent<BoxCollider>()->SetEnabled(false);
    Frames(10, kStep);
    EXPECT_LT(box.transform().position().y, 0.3f);

    box.transform().SetPosition({0.0f, 0.5f, 0.0f});
    box.SetVelocity(Vector3::zero);
    ground.GetComponent<BoxCollider>()->SetEnabled(true);
    Frames(10, kStep);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);

    ground.SetActive(false);
    Frames(10, kStep);
    EXPECT_LT(box.transform().position().y, 0.3f);

    box.transform().SetPosition({0.0f, 0.5f, 0.0f});
    box.SetVelocity(Vector3::zero);
    ground.SetActive(true);
    Frames(10, kStep);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);

    Object::Destroy(ground.GetComponent<BoxCollider>());
    Frames(10, kStep);
    EXPECT_LT(box.transform().position().y, 0.3f);
}

TEST_F(StepTest, TransformsSetByCodeReachTheWorldBeforeTheStep)
{
    GameObject& ground = Ground();
    Rigidbody& box = Box({0.0f, 0.5f, 0.0f});
    Frames(10, kStep);

    // A static collider moved away: the box falls.
    ground.transform().SetPosition({50.0f, -0.5f, 0.0f});
    Frames(10, kStep);
    EXPECT_LT(box.transform().position().y, 0.3f);

    // A body teleported by its transform keeps its velocity and lands on the moved ground.
    box.transform().SetPosition({50.0f, 2.0f, 0.0f});
    Frames(100, kStep);
    EXPECT_NEAR(box.transform().position().x, 50.0f, 1e-3f);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);
}

TEST_F(StepTest, ChildBodyIsWrittenAfterItsParent)
{
    Physics::SetGravity(Vector3::zero);
    Rigidbody& parent = Box({0.0f, 0.0f, 0.0f});
    GameObject& childObject = GameObject::Create("Child", &parent.transform());
    childObject.transform().SetLocalPosition({0.0f, 0.0f, 5.0f});
    childObject.AddComponent<BoxCollider>();
    Rigidbody& child = childObject.AddComponent<Rigidbody>();
    parent.SetVelocity({1.0f, 0.0f, 0.0f});
    child.SetVelocity({0.0f, 1.0f, 0.0f});
    Frames(50, kStep);
    // Each body moves by its own velocity only: the child's world pose is not dragged along.
    EXPECT_NEAR(parent.transform().position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(child.transform().position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(child.transform().position().y, 1.0f, 1e-3f);
    EXPECT_NEAR(child.transform().position().z, 5.0f, 1e-3f);
}

TEST_F(StepTest, KinematicMovePositionSweepsAndPushes)
{
    Ground();
    Rigidbody& pushed = Box({0.0f, 0.5f, 0.0f});
    Rigidbody& pusher = Box({-1.5f, 0.5f, 0.0f}, {.isKinematic = true});
    Frames(5, kStep);
    for (int i = 0; i < 20; ++i)
    {
        pusher.MovePosition(pusher.position() + Vector3(2.0f * kStep, 0.0f, 0.0f));
        Frames(1, kStep);
    }
    EXPECT_NEAR(pusher.transform().position().x, -1.5f + 40.0f * kStep, 1e-4f);
    EXPECT_GT(pushed.transform().position().x, 0.2f);
    EXPECT_NEAR(pusher.transform().position().y, 0.5f, 1e-5f);
}

}
