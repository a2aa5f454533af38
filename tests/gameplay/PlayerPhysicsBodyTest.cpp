/*
 * Checks three jobs of the player's physics body: measuring speed, filing its colliders in a
 * lookup so that others can find it as something to push, and passing pushes on to its rigidbody.
 * The speed cases call a static function and need no world. The other tests build the fixture's
 * vehicle and give the lookup by hand, and skin or sled events make the body file its colliders
 * again.
 */
#include "gameplay/player/PlayerPhysicsBody.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "events/EventBus.h"
#include "events/SkinChangedEvent.h"
#include "events/SledChangedEvent.h"
#include "foundation/toolkit/ColliderComponentService.h"
#include "gameplay/physics/IPushable.h"
#include "tests/gameplay/PlayerFixture.h"
#include "tests/support/MathAssertions.h"

namespace snowsling
{
namespace
{

struct SpeedCase
{
    const char* name;
    engine::Vector3 velocity;
    float speed;
};

TEST(PlayerPhysicsBodySpeedTest, TheFrameOfTheVelocityGivesItsLengthAndNoVerticalPart)
{
    // Speed is the plain length: 9 + 16 + 144 = 169 for (3, -4, 12), so 13. The vertical part is
    // taken in the velocity's own frame, not the world's, so it is 0 even when falling straight
    // down.
    const SpeedCase cases[] = {
        {"at rest", {0, 0, 0}, 0.0f},
        {"below the smallest direction", {0.000005f, 0, 0}, 0.000005f},
        {"down a slope", {3, -4, 12}, 13.0f},
        {"straight up (reference turns to back)", {0, 5, 0}, 5.0f},
        {"straight down (reference turns to forward)", {0, -7, 0}, 7.0f},
        {"almost straight up", {0.05f, 5, 0}, 5.00025f},
    };
    for (const SpeedCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const PlayerPhysicsBody::SpeedValues values = PlayerPhysicsBody::MeasureSpeed(c.velocity);
        EXPECT_NEAR(values.speed, c.speed, 1e-4f);
        EXPECT_NEAR(values.verticalSpeed, 0.0f, 1e-4f);
    }
}

class PlayerPhysicsBodyTest : public tests::PlayerTest
{
};

TEST_F(PlayerPhysicsBodyTest, FilesItsPlayerLayerCollidersAsPushableAndAgainWhenTheModelChanges)
{
    // Must outlive the vehicle, which takes its entries out when destroyed; the test therefore
    // destroys the vehicle itself before this local goes away.
    ColliderComponentService lookup;
    Vehicle({0, 50, 0}, false);
    physicsBody->SetColliderComponentService(&lookup);
    engine::GameObject& rider = engine::GameObject::Create("Rider", &controller->transform());
    rider.SetLayer(6); // the ragdoll's layer: not the player's
    engine::SphereCollider& riderCollider = rider.AddComponent<engine::SphereCollider>();
    Step();
    EXPECT_EQ(IPushable::Find(lookup, hull), static_cast<IPushable*>(physicsBody));
    EXPECT_EQ(IPushable::Find(lookup, &riderCollider), nullptr);

    // A new sled model arrives, off at first: it is filed at the next announcement.
    engine::GameObject& sled = engine::GameObject::Create("Sled", &controller->transform());
    sled.SetLayer(tests::PlayerTest::kPlayerLayer);
    sled.SetActive(false);
    engine::BoxCollider& sledCollider = sled.AddComponent<engine::BoxCollider>();
    EXPECT_EQ(IPushable::Find(lookup, &sledCollider), nullptr);
    // Filing looks at the layer, not at whether the object is on: the sled is still switched off
    // here and is filed all the same.
    EventBus<>::Raise(SledChangedEvent(nullptr));
    EXPECT_EQ(IPushable::Find(lookup, &sledCollider), static_cast<IPushable*>(physicsBody));

    sled.SetLayer(0);
    EventBus<>::Raise(SkinChangedEvent(nullptr));
    EXPECT_EQ(IPushable::Find(lookup, &sledCollider), nullptr) << "left the player layers";
    EXPECT_EQ(IPushable::Find(lookup, hull), static_cast<IPushable*>(physicsBody));

    engine::Object::Destroy(controller->gameObject());
    Step();
    EXPECT_EQ(IPushable::Find(lookup, hull), nullptr);
}

TEST_F(PlayerPhysicsBodyTest, PushesGoToItsBodyAndWithoutALookupNothingIsFiled)
{
    Vehicle({0, 50, 0}, false);
    Step();
    physicsBody->RegisterPushable(); // no lookup given: nothing to do, nothing fails
    EXPECT_EQ(physicsBody->PushableRigidbody(), body);
    EXPECT_EQ(physicsBody->PushMultiplier(), 1.0f);
    // VelocityChange ignores mass, so the push adds exactly 3 along z. The physics step applies
    // it, which is why Velocity() shows it one step before Speed() does.
    physicsBody->Push({0, 0, 3}, engine::ForceMode::VelocityChange);
    Step();
    EXPECT_TRUE(engine::tests::Near(physicsBody->Velocity(), {0, 0, 3}));
    // Measured in the body's own step, which runs before the physics step.
    EXPECT_EQ(physicsBody->Speed(), 0.0f);
    Step();
    EXPECT_NEAR(physicsBody->Speed(), 3.0f, 1e-4f);
}

}
}
