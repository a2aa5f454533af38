/*
 * Checks how the body-state module sets up the vehicle's rigidbody at each stage of a run. A
 * restart makes it kinematic for 0.1 s and then lets it drop with x and z frozen; a launch frees
 * it, detaches it from the seat and applies the impulse. Ground, crash and trick hooks choose a
 * state and its angular drag. The first two tests go through the controller, the last calls the
 * module directly.
 */
#include "gameplay/player/modules/PlayerRigidbodyStateModule.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "tests/gameplay/PlayerFixture.h"
#include "tests/support/MathAssertions.h"

namespace snowsling
{
namespace
{

using State = PlayerRigidbodyStateModule::RigidbodyState;

/// The vehicle seated under a slingshot stand-in, with the body-state module on it.
class PlayerRigidbodyStateModuleTest : public tests::PlayerTest
{
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        Ground();
        seat = &engine::GameObject::Create("Seat");
        seat->transform().SetPosition({0, 1, 0});
        // Holds back waking until SetUp() returns, so the module has its drag values and the
        // vehicle its parent before either starts.
        engine::CreationBatch batch;
        Vehicle({0, 1, 0});
        module = &controller->gameObject().AddComponent<PlayerRigidbodyStateModule>();
        module->SetAngularDrags(5.0f, 0.05f, 10.0f, 0.5f);
        controller->transform().SetParent(&seat->transform(), true);
    }

    engine::GameObject* seat = nullptr;
    PlayerRigidbodyStateModule* module = nullptr;
};

TEST_F(PlayerRigidbodyStateModuleTest, ARestartHoldsTheBodyStillThenLetsItSettleOnlyVertically)
{
    Step(2);
    controller->transform().SetLocalScale({2, 2, 2});
    controller->Restart();
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(controller->transform().localScale(), engine::Vector3::one);
    EXPECT_EQ(body->constraints(),
              engine::RigidbodyConstraints::FreezePositionX | engine::RigidbodyConstraints::FreezePositionZ);
    Step(4); // 0.08 s
    EXPECT_TRUE(body->isKinematic());
    // Six steps make 0.12 s since the restart, just past the 0.1 s hold; the four before made 0.08
    // s.
    Step(2);
    EXPECT_FALSE(body->isKinematic()) << "dynamic after 0.1 s";

    // Seated 1 m up, it falls onto the ground and cannot be pushed along x or z meanwhile.
    body->AddForce({50, 0, 50}, engine::ForceMode::VelocityChange);
    Step(60);
    EXPECT_NEAR(body->position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(body->position().z, 0.0f, 1e-3f);
    // Resting height is half the hull's height of 0.5.
    EXPECT_NEAR(body->position().y, 0.25f, 0.05f);
}

TEST_F(PlayerRigidbodyStateModuleTest, TheLaunchFreesTheBodyDetachesItAndAppliesTheImpulseAlongZ)
{
    Step(2);
    controller->Restart();
    // The impulse is divided by the mass, and its second component goes along z: (3, 8) / 2 gives
    // 1.5 on x and 4 on z.
    body->SetMass(2.0f);
    controller->Launch({3, 8, 0});
    EXPECT_FALSE(body->isKinematic());
    EXPECT_EQ(body->constraints(), engine::RigidbodyConstraints::None);
    EXPECT_EQ(controller->transform().parent(), nullptr);
    Step();
    EXPECT_NEAR(body->velocity().x, 1.5f, 1e-3f);
    EXPECT_NEAR(body->velocity().z, 4.0f, 1e-3f);
    // With the step above this makes 0.22 s, well past the moment when the restart's hold would
    // have ended.
    Step(10);
    EXPECT_TRUE(!body->isKinematic()) << "the restart's pending release does not touch the launched body";
    EXPECT_GT(body->velocity().z, 3.0f);
}

struct DragCase
{
    const char* name;
    void (*apply)(PlayerRigidbodyStateModule& module);
    State state;
    float angularDrag;
};

TEST_F(PlayerRigidbodyStateModuleTest, EachRideStateHasItsAngularDrag)
{
    // The rows share one vehicle and run in order. "Trick over" follows a crash and a trick, yet
    // gives Grounded, so the state comes from the controller's ground contact and not from the
    // state before the trick.
    const DragCase cases[] = {
        {"ground left", [](PlayerRigidbodyStateModule& m) { m.OnGroundLeave(false); }, State::Airborne,
         0.05f},
        {"ground entered (silent)", [](PlayerRigidbodyStateModule& m) { m.OnGroundEnter(0, nullptr, true); },
         State::Grounded, 5.0f},
        {"crash", [](PlayerRigidbodyStateModule& m) { m.OnCrash({}); }, State::Crush, 0.5f},
        {"trick", [](PlayerRigidbodyStateModule& m) { m.SetTrickMode(true); }, State::Trick, 10.0f},
        // No ground checker: the controller counts as grounded.
        {"trick over", [](PlayerRigidbodyStateModule& m) { m.SetTrickMode(false); }, State::Grounded, 5.0f},
    };
    Step(2);
    for (const DragCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // No state uses -1, so a hook that failed to write the drag would be caught.
        body->SetAngularDrag(-1.0f);
        c.apply(*module);
        EXPECT_EQ(module->CurrentState(), c.state);
        EXPECT_EQ(body->angularDrag(), c.angularDrag);
    }
}

}
}
