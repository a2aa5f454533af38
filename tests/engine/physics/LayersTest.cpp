/*
 * Checks how layers decide which colliders meet: the name table and masks, the ignore matrix, and
 * what the simulation then does with boxes dropped on ground. The fixture puts boxes on one layer
 * and ground on another, so a single matrix entry switches the contact between them. The
 * simulation tests read the outcome from height: a unit box that lands rests with its centre at
 * 0.5, one that passes through keeps falling. Names and matrix are static state, which the first
 * two tests clear with ResetAllStatics.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/physics/PhysicsTestContext.h"

namespace engine::tests
{

namespace
{

constexpr int kBoxLayer = 8;
constexpr int kGroundLayer = 9;

class LayersTest : public PhysicsTestContext
{
protected:
    BoxCollider& Ground(float x = 0.0f) { return PhysicsTestContext::Ground(x, kGroundLayer); }
    // The default height of 0.5 sets a unit box right on ground whose top is y = 0; pass a larger
    // y for a fall.
    Rigidbody& Box(float x = 0.0f, float y = 0.5f)
    {
        return PhysicsTestContext::Box({x, y, 0.0f}, {}, {.layer = kBoxLayer});
    }
};

}

TEST_F(LayersTest, NamesAndMasks)
{
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("Player"), -1);
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    EXPECT_EQ(LayerMask::LayerToName(40), "");

    LayerMask::SetLayerName(31, "Player");
    EXPECT_EQ(LayerMask::NameToLayer("Player"), 31);
    // Player gives bit 31 and Water bit 4, so 0x80000000 | 0x10; the unknown name adds no bit. The
    // cast is there because the value exceeds the largest positive int.
    EXPECT_EQ(LayerMask::GetMask("Player", "Water", "Nope"), static_cast<int>(0x80000010u));
    EXPECT_EQ(Physics::DefaultRaycastLayers & (1 << 2), 0);

    ResetAllStatics();
    EXPECT_EQ(LayerMask::NameToLayer("Player"), -1);
}

TEST_F(LayersTest, MatrixIsSymmetricAndResets)
{
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kBoxLayer, kGroundLayer));
    // The layers are swapped relative to the queries, so one call has to fill both directions.
    Physics::IgnoreLayerCollision(kGroundLayer, kBoxLayer);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kBoxLayer, kGroundLayer));
    EXPECT_EQ(Physics::GetLayerCollisionMask(kBoxLayer) & (1 << kGroundLayer), 0);
    EXPECT_NE(Physics::GetLayerCollisionMask(kBoxLayer) & (1 << kBoxLayer), 0);
    ResetAllStatics();
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kBoxLayer, kGroundLayer));
}

TEST_F(LayersTest, IgnoredLayersDoNotCollide)
{
    // Ignored before the pair forms, and while already resting.
    Physics::IgnoreLayerCollision(kBoxLayer, kGroundLayer);
    Ground(0.0f);
    Rigidbody& early = Box(0.0f, 2.0f);
    Step(50);
    EXPECT_LT(early.transform().position().y, -1.0f);

    Physics::IgnoreLayerCollision(kBoxLayer, kGroundLayer, false);
    // A second ground far along x keeps this half clear of the first box, which is still falling.
    Ground(50.0f);
    Rigidbody& resting = Box(50.0f);
    Step(10);
    ASSERT_NEAR(resting.transform().position().y, 0.5f, 0.02f);
    Physics::IgnoreLayerCollision(kBoxLayer, kGroundLayer);
    Step(10);
    // Ten steps of 0.02 under gravity 9.81 drop a free box by about 0.2, from 0.5 to just under
    // 0.3. The margin is thin, so the contact has to vanish at once.
    EXPECT_LT(resting.transform().position().y, 0.3f);

    // Allowed again: a pair that was never formed is found anew.
    Physics::IgnoreLayerCollision(kBoxLayer, kGroundLayer, false);
    resting.SetPosition({50.0f, 0.5f, 0.0f});
    resting.SetVelocity(Vector3::zero);
    Step(20);
    EXPECT_NEAR(resting.transform().position().y, 0.5f, 0.02f);
}

TEST_F(LayersTest, ALayerChangeAndAChildColliderLayerAreHonoured)
{
    Physics::IgnoreLayerCollision(kBoxLayer, kGroundLayer);
    Ground(0.0f);
    // The body is on the default layer; its only collider sits on a child in the box layer.
    GameObject& root = GameObject::Create("Body");
    root.transform().SetPosition({0.0f, 1.0f, 0.0f});
    GameObject& child = GameObject::Create("Collider", &root.transform());
    child.SetLayer(kBoxLayer);
    child.AddComponent<BoxCollider>();
    Rigidbody& body = root.AddComponent<Rigidbody>();
    Step(50);
    EXPECT_LT(body.transform().position().y, -1.0f);

    child.SetLayer(0);
    // Lifted back to its first height and stopped, the body now meets the ground through its
    // child's new layer.
    body.SetPosition({0.0f, 1.0f, 0.0f});
    body.SetVelocity(Vector3::zero);
    Step(50);
    EXPECT_NEAR(body.transform().position().y, 0.5f, 0.02f);
}

TEST_F(LayersTest, IgnoredColliderPairsAndTriggersPassThrough)
{
    BoxCollider& ground = Ground();
    Rigidbody& ignored = Box(-3.0f, 2.0f);
    Rigidbody& trigger = Box(0.0f, 2.0f);
    // The control: it shows that the ground is solid for a box that is neither ignored nor a
    // trigger.
    Rigidbody& normal = Box(3.0f, 2.0f);
    Physics::IgnoreCollision(*ignored.gameObject().GetComponent<BoxCollider>(), ground);
    EXPECT_TRUE(Physics::GetIgnoreCollision(ground, *ignored.gameObject().GetComponent<BoxCollider>()));
    trigger.gameObject().GetComponent<BoxCollider>()->SetTrigger(true);
    Step(60);
    EXPECT_LT(ignored.transform().position().y, -1.0f);
    EXPECT_LT(trigger.transform().position().y, -1.0f);
    EXPECT_NEAR(normal.transform().position().y, 0.5f, 0.02f);
}

}
