#include "gameplay/physics/GhostCollisionCatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ICollisionHandler.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "tests/support/game/GameTest.h"
#include "tests/support/physics/PhysicsTestContext.h"

namespace snowsling
{
namespace
{

/// The phases of the collisions its object hears ("E", "S", "X"), runs of stays folded, and
/// the largest separation among the points of the last notice.
class SeparationLog final : public engine::Behaviour, public engine::ICollisionHandler
{
public:
    void OnCollisionEnter(const engine::Collision& collision) override { Add('E', collision); }
    void OnCollisionStay(const engine::Collision& collision) override { Add('S', collision); }
    void OnCollisionExit(const engine::Collision& collision) override { Add('X', collision); }

    std::string sequence;
    float separation = -1.0f;

private:
    void Add(char phase, const engine::Collision& collision)
    {
        if (phase != 'S' || sequence.empty() || sequence.back() != 'S')
            sequence += phase;
        for (int i = 0; i < collision.contactCount(); ++i)
            separation = i == 0 ? collision.GetContact(i).separation
                                : std::max(separation, collision.GetContact(i).separation);
    }
};

class GhostCollisionCatcherTest : public tests::WithGameReset<engine::tests::PhysicsTestContext>
{
protected:
    /// A vehicle: a body without gravity whose hull is `gap` above the ground (a unit box, or
    /// with `ball` a ball of radius 0.25), and an inactive spare collider below it.
    engine::GameObject& Vehicle(float gap, bool ball = false)
    {
        engine::GameObject& vehicle = engine::GameObject::Create("Vehicle");
        if (ball)
        {
            vehicle.transform().SetPosition({0.0f, 0.25f + gap, 0.0f});
            vehicle.AddComponent<engine::SphereCollider>().SetRadius(0.25f);
        }
        else
        {
            // A convex hull is kHullMargin fatter than its mesh: place the fat shape.
            vehicle.transform().SetPosition({0.0f, 0.5f + kHullMargin + gap, 0.0f});
            auto& hull = vehicle.AddComponent<engine::MeshCollider>();
            hull.SetConvex(true);
            hull.SetSharedMesh(std::make_shared<engine::Mesh>(engine::Mesh::Box(engine::Vector3::one)));
        }
        vehicle.AddComponent<engine::Rigidbody>(engine::RigidbodySettings{.useGravity = false});
        engine::GameObject& spare = engine::GameObject::Create("Spare", &vehicle.transform());
        spare.SetActive(false);
        spare.AddComponent<engine::BoxCollider>();
        return vehicle;
    }

    static constexpr float kHullMargin = 0.005f;
};

TEST_F(GhostCollisionCatcherTest, PointsStillApartAreDroppedAndTouchingOnesKept)
{
    struct Case
    {
        const char* what;
        float gap;
        bool ball;
        bool catcher;
        const char* sequence;
    };
    // A hull within its contact distance of the ground gets points still apart, the kind a
    // seam between two colliders reports; a ball resting on the ground touches at exactly 0.
    const Case cases[] = {
        {"resting ball", 0.0f, true, true, "ES"},
        {"hull 1 mm above", 0.001f, false, true, ""},
        {"hull 1 mm above, no catcher", 0.001f, false, false, "ES"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Ground();
        engine::GameObject& vehicle = Vehicle(c.gap, c.ball);
        if (c.catcher)
            vehicle.AddComponent<GhostCollisionCatcher>();
        SeparationLog& log = vehicle.AddComponent<SeparationLog>();
        Step(3);
        EXPECT_EQ(log.sequence, c.sequence);
        if (c.ball)
        {
            EXPECT_EQ(log.separation, 0.0f) << "kept at exactly 0";
        }
        else if (!c.catcher)
        {
            EXPECT_NEAR(log.separation, c.gap, 1e-5f) << "reported still apart";
        }
        Restart();
    }
}

TEST_F(GhostCollisionCatcherTest, EnablingMarksEveryColliderBelowAndDisablingEndsWhatItStarted)
{
    engine::GameObject& vehicle = Vehicle(0.0f);
    const auto colliders = vehicle.GetComponentsInChildren<engine::Collider>(true);
    ASSERT_EQ(colliders.size(), 2u);
    // One collider drops such points by its own setting before the catcher comes.
    colliders[1]->SetDropPositiveSeparationContacts(true);
    GhostCollisionCatcher& catcher = vehicle.AddComponent<GhostCollisionCatcher>();
    for (const engine::Collider* collider : colliders)
        EXPECT_TRUE(collider->dropPositiveSeparationContacts()) << collider->name();

    catcher.SetEnabled(false);
    EXPECT_FALSE(colliders[0]->dropPositiveSeparationContacts()) << "the filtering it started ends";
    EXPECT_TRUE(colliders[1]->dropPositiveSeparationContacts()) << "its own setting stays";
    catcher.SetEnabled(true);
    EXPECT_TRUE(colliders[0]->dropPositiveSeparationContacts()) << "and starts again when enabled";
}

}
}
