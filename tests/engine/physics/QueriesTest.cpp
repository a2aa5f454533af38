/*
 * Checks the scene queries (ray, sphere cast, overlap, line cast) against one fixed row of
 * colliders, and at the end the debug line output. SetUp places the row so that expected distances
 * follow from simple face positions, and the tests vary mask, trigger handling, reach and start
 * point to choose which collider answers first. Tests that need other shapes add them well away
 * from the row. Physics sees a transform moved by code only after a sync, so a test that moves or
 * relayers objects and then queries them has to mind that order.
 */
#include <algorithm>
#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/DebugDraw.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsQueries.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/EngineTest.h"

namespace engine::tests
{

namespace
{

constexpr int kWallLayer = 8;
constexpr int kPropLayer = 9;
// Removes the wall, the nearest obstacle, so that a ray from the start point can reach the trigger
// and box A behind it.
constexpr int kAllButWall = ~(1 << kWallLayer);

/// Along +z from (0, 1, 0): a wall on its own layer (front face z = 3), a trigger (z = 5),
/// box A (z = 9) and sphere B (z = 19), all on a ground slab whose top is y = 0.
class QueriesTest : public EngineTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, before any object is created.
        EngineTest::SetUp();
        ground = &AddBox("Ground", {0.0f, -0.5f, 0.0f}, {100.0f, 1.0f, 100.0f});
        // Front faces are centre minus half the depth: the wall at 3.25 - 0.25 = 3, the trigger at
        // 5.5 - 0.5 = 5, box A at 10 - 1 = 9. Moving or resizing one of them changes the distances
        // expected throughout these tests.
        wall = &AddBox("Wall", {0.0f, 1.0f, 3.25f}, {4.0f, 4.0f, 0.5f});
        wall->gameObject().SetLayer(kWallLayer);
        trigger = &AddBox("Trigger", {0.0f, 1.0f, 5.5f}, {2.0f, 2.0f, 1.0f});
        trigger->SetTrigger(true);
        boxA = &AddBox("A", {0.0f, 1.0f, 10.0f}, {2.0f, 2.0f, 2.0f});
        GameObject& b = GameObject::Create("B");
        // With radius 1 the near pole lies at z = 19, straight ahead of the start point, so a ray
        // along z meets it head on with normal back.
        b.transform().SetPosition({0.0f, 1.0f, 20.0f});
        sphereB = &b.AddComponent<SphereCollider>();
        sphereB->SetRadius(1.0f);
    }

    BoxCollider& AddBox(const char* name, const Vector3& position, const Vector3& size,
                        const Quaternion& rotation = Quaternion::identity)
    {
        GameObject& go = GameObject::Create(name);
        go.transform().SetPositionAndRotation(position, rotation);
        auto& box = go.AddComponent<BoxCollider>();
        box.SetSize(size);
        return box;
    }

    SphereCollider& AddSphere(const Vector3& position, float radius)
    {
        GameObject& go = GameObject::Create("Sphere");
        go.transform().SetPosition(position);
        auto& sphere = go.AddComponent<SphereCollider>();
        sphere.SetRadius(radius);
        return sphere;
    }

    BoxCollider* ground = nullptr;
    BoxCollider* wall = nullptr;
    BoxCollider* trigger = nullptr;
    BoxCollider* boxA = nullptr;
    SphereCollider* sphereB = nullptr;
    // Level with the centres of the wall, trigger, box A and sphere B, and one unit above the
    // ground, so a ray along +z never touches the slab.
    const Vector3 start{0.0f, 1.0f, 0.0f};
};

// Keeps the order of the hits, so one comparison checks both which colliders were found and how
// they were sorted.
std::vector<Collider*> CollidersOf(const std::vector<RaycastHit>& hits)
{
    std::vector<Collider*> out;
    for (const RaycastHit& h : hits)
        out.push_back(h.collider);
    return out;
}

}

TEST_F(QueriesTest, RaycastReportsTheNearestAcceptedCollider)
{
    struct Case
    {
        const char* what;
        int mask;
        QueryTriggerInteraction triggers;
        // Matters for rows that use UseGlobal. The second and third rows set it against their
        // explicit trigger argument, to show that the argument wins.
        bool globalHitsTriggers;
        float maxDistance;
        Collider* expected; // null: no hit
        float distance;
    };
    // The last two rows are misses for different reasons: 8.9 ends 0.1 short of box A's face at 9,
    // and no collider in the scene is on the prop layer. The infinite row masks to layer 0 alone,
    // which leaves out the wall on layer 8.
    const Case cases[] = {
        {"everything", Physics::AllLayers, QueryTriggerInteraction::UseGlobal, true, 100.0f, wall, 3.0f},
        {"wall masked, triggers asked", kAllButWall, QueryTriggerInteraction::Collide, false, 100.0f, trigger,
         5.0f},
        {"triggers ignored", kAllButWall, QueryTriggerInteraction::Ignore, true, 100.0f, boxA, 9.0f},
        {"global says triggers", kAllButWall, QueryTriggerInteraction::UseGlobal, true, 100.0f, trigger,
         5.0f},
        {"global says no triggers", kAllButWall, QueryTriggerInteraction::UseGlobal, false, 100.0f, boxA,
         9.0f},
        {"infinite reach", 1 << 0, QueryTriggerInteraction::Ignore, true, Mathf::Infinity, boxA, 9.0f},
        {"too short", kAllButWall, QueryTriggerInteraction::Ignore, true, 8.9f, nullptr, 0.0f},
        {"empty layer", 1 << kPropLayer, QueryTriggerInteraction::Collide, true, 100.0f, nullptr, 0.0f},
    };
    for (const Case& c : cases)
    {
        Physics::SetQueriesHitTriggers(c.globalHitsTriggers);
        RaycastHit hit;
        // The direction has length 3 on purpose. Distance must still come back in world units, so
        // the wall is at 3 and not at 1, and the maximum distance is not stretched either.
        const bool found =
            Physics::Raycast(start, Vector3::forward * 3.0f, hit, c.maxDistance, c.mask, c.triggers);
        ASSERT_EQ(found, c.expected != nullptr) << c.what;
        // The overload without a hit result has to agree with the one above on hit or miss, here
        // with a direction of unit length.
        EXPECT_EQ(Physics::Raycast(Ray(start, Vector3::forward), c.maxDistance, c.mask, c.triggers), found)
            << c.what;
        // After a miss there is no collider or distance to compare.
        if (!found)
            continue;
        EXPECT_EQ(hit.collider, c.expected) << c.what;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.what;
        EXPECT_EQ(hit.point, Vector3(0.0f, 1.0f, c.distance)) << c.what;
        EXPECT_EQ(hit.normal, Vector3::back) << c.what;
    }
}

TEST_F(QueriesTest, QueriesIgnoreTriggersUnlessAsked)
{
    RaycastHit hit;
    // Leaves out the trigger argument, so this pins the default behaviour.
    ASSERT_TRUE(Physics::Raycast(start, Vector3::forward, hit, 100.0f, kAllButWall));
    EXPECT_EQ(hit.collider, boxA) << "the trigger in front of box A is passed by default";
}

TEST_F(QueriesTest, RaycastEdgeCases)
{
    RaycastHit hit;
    // A ray that starts inside box A does not see it.
    ASSERT_TRUE(Physics::Raycast(Vector3(0.0f, 1.0f, 10.0f), Vector3::forward, hit));
    EXPECT_EQ(hit.collider, sphereB);
    // From z = 10 to the sphere's near pole at z = 19.
    EXPECT_NEAR(hit.distance, 9.0f, 1e-4f);
    // Neither a direction of zero length nor a reach of zero may produce a hit; the first has no
    // direction to normalise.
    EXPECT_FALSE(Physics::Raycast(start, Vector3::zero, hit));
    EXPECT_FALSE(Physics::Raycast(start, Vector3::forward, hit, 0.0f));
    // The built-in "Ignore Raycast" layer is outside the default mask.
    wall->gameObject().SetLayer(2);
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast(start, Vector3::forward, hit, 100.0f, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, boxA);
    // Runs straight down through box A, whose top is at 1 + 1 = 2. The ground also lies on the
    // segment at y = 0 but is further along it, so the box has to win.
    ASSERT_TRUE(Physics::Linecast(Vector3(0.0f, 5.0f, 10.0f), Vector3(0.0f, -5.0f, 10.0f), hit));
    EXPECT_EQ(hit.collider, boxA);
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-4f);
    EXPECT_EQ(hit.normal, Vector3::up);
}

TEST_F(QueriesTest, RaycastAllGivesOneHitPerColliderNearestFirst)
{
    const auto hits = Physics::RaycastAll(Ray(start, Vector3::forward), 100.0f, Physics::AllLayers,
                                          QueryTriggerInteraction::Collide);
    EXPECT_EQ(CollidersOf(hits), (std::vector<Collider*>{wall, trigger, boxA, sphereB}));
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_NEAR(hits[3].distance, 19.0f, 1e-3f);

    std::array<RaycastHit, 3> buffer;
    // The query gets only the first two of three slots, while three colliders pass the mask
    // (trigger, box A, sphere B). A marker in the last slot would reveal a write past the span.
    buffer[2].distance = -1.0f; // must stay untouched
    EXPECT_EQ(Physics::RaycastNonAlloc(Ray(start, Vector3::forward), std::span(buffer).first(2), 100.0f,
                                       kAllButWall, QueryTriggerInteraction::Collide),
              2);
    // The two hits kept are the nearest ones, in order, and not just any two of the three.
    EXPECT_EQ(buffer[0].collider, trigger);
    EXPECT_EQ(buffer[1].collider, boxA);
    EXPECT_EQ(buffer[2].distance, -1.0f);
}

TEST_F(QueriesTest, RayAgainstOneColliderIgnoresTheRest)
{
    RaycastHit hit;
    // The wall and box A are in the way, and the sphere's layer does not matter.
    sphereB->gameObject().SetLayer(2);
    Physics::SyncTransforms();
    ASSERT_TRUE(sphereB->Raycast(Ray(start, Vector3::forward), hit, 100.0f));
    EXPECT_EQ(hit.collider, sphereB);
    EXPECT_NEAR(hit.distance, 19.0f, 1e-3f);
    EXPECT_EQ(hit.normal, Vector3::back);
    EXPECT_TRUE(sphereB->Raycast(Ray(start, Vector3::forward), hit, Mathf::Infinity));
    // The near pole is at 19, so a reach of 18.9 just fails.
    EXPECT_FALSE(sphereB->Raycast(Ray(start, Vector3::forward), hit, 18.9f));
    EXPECT_FALSE(sphereB->Raycast(Ray(start, Vector3::back), hit, 100.0f));
    // A ray over the top of a sphere misses it even though it crosses its bounds' corner.
    EXPECT_FALSE(sphereB->Raycast(Ray(Vector3(0.9f, 1.9f, 0.0f), Vector3::forward), hit, 100.0f));
}

// One body carries two child colliders on different layers, and the mask must filter them one by
// one. The ray runs along -x from x = -10: Near spans -19.5 to -20.5 and Far has its face at
// -24.5, which gives 9.5 and 14.5. If the mask were applied to the body as a whole, masking out
// Near would lose Far as well, or let Near block the ray.
TEST_F(QueriesTest, LayerMaskAppliesToEachColliderOfABody)
{
    GameObject& body = GameObject::Create("Body");
    body.transform().SetPosition({-20.0f, 1.0f, 0.0f});
    auto& rb = body.AddComponent<Rigidbody>();
    rb.SetKinematic(true);
    GameObject& near = GameObject::Create("Near", &body.transform());
    near.SetLayer(kPropLayer);
    near.transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    near.AddComponent<BoxCollider>();
    GameObject& far = GameObject::Create("Far", &body.transform());
    far.transform().SetLocalPosition({-5.0f, 0.0f, 0.0f});
    auto& farBox = far.AddComponent<BoxCollider>();
    Physics::SyncTransforms();

    RaycastHit hit;
    ASSERT_TRUE(
        Physics::Raycast(Vector3(-10.0f, 1.0f, 0.0f), Vector3::left, hit, 100.0f, ~(1 << kPropLayer)));
    EXPECT_EQ(hit.collider, &farBox);
    // The collider sits on a child object, yet the hit has to lead to the body on the parent.
    EXPECT_EQ(hit.rigidbody(), &rb);
    EXPECT_NEAR(hit.distance, 14.5f, 1e-4f);
    // Without the mask the closer collider answers, which shows that Near really stood in the way
    // before.
    ASSERT_TRUE(Physics::Raycast(Vector3(-10.0f, 1.0f, 0.0f), Vector3::left, hit, 100.0f));
    EXPECT_EQ(hit.collider, near.GetComponent<Collider>());
}

TEST_F(QueriesTest, SphereCastFindsTheNearestAndSkipsWhatItStartsIn)
{
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(start, 0.5f, Vector3::forward, hit, 100.0f, kAllButWall,
                                    QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, boxA);
    // Distance is how far the centre travels, 9 - 0.5 = 8.5, while the hit point lies on the box's
    // face at z = 9.
    EXPECT_NEAR(hit.distance, 8.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 9.0f, 1e-3f);
    EXPECT_EQ(hit.normal, Vector3::back);

    // Starting inside box A: A is skipped, the sphere is found.
    ASSERT_TRUE(Physics::SphereCast(Ray(Vector3(0.0f, 1.0f, 9.2f), Vector3::forward), 0.5f, hit, 100.0f));
    EXPECT_EQ(hit.collider, sphereB);
    // The sphere's near pole at 19, less the cast radius, less the start at 9.2: a travel of 9.3.
    EXPECT_NEAR(hit.distance, 19.0f - 0.5f - 9.2f, 1e-3f);

    // A sphere passing beside the wall's edge still grazes it; a thinner one does not.
    EXPECT_TRUE(Physics::SphereCast(Vector3(2.3f, 1.0f, 0.0f), 0.5f, Vector3::forward, hit, 4.0f));
    EXPECT_FALSE(Physics::SphereCast(Vector3(2.3f, 1.0f, 0.0f), 0.2f, Vector3::forward, hit, 4.0f));
}

TEST_F(QueriesTest, SphereCastAllIsInDistanceOrder)
{
    auto hits = Physics::SphereCastAll(start, 0.5f, Vector3::forward, 100.0f, Physics::AllLayers,
                                       QueryTriggerInteraction::Collide);
    ASSERT_EQ(CollidersOf(hits), (std::vector<Collider*>{wall, trigger, boxA, sphereB}));
    // Each front face, at 3, 5, 9 and 19, less the cast radius of 0.5.
    const float distances[] = {2.5f, 4.5f, 8.5f, 18.5f};
    for (std::size_t i = 0; i < hits.size(); ++i)
        EXPECT_NEAR(hits[i].distance, distances[i], 1e-3f) << i;

    // Colliders overlapping the start come first, at distance 0 and facing back along the sweep.
    hits = Physics::SphereCastAll(Ray(Vector3(0.0f, 1.0f, 9.2f), Vector3::forward), 0.5f, 100.0f);
    ASSERT_EQ(CollidersOf(hits), (std::vector<Collider*>{boxA, sphereB}));
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_EQ(hits[0].normal, Vector3::back);
}

TEST_F(QueriesTest, OverlapSphereFindsTouchingCollidersAndRespectsTheBuffer)
{
    // The cluster floats at y = 10, clear of the shared scene. Its spheres stand at x = 40 to 45,
    // and the outermost centres are about 2.55 from the query centre, well within the radius of
    // 3.5.
    std::vector<Collider*> cluster;
    for (int i = 0; i < 6; ++i)
        cluster.push_back(&AddSphere({40.0f + static_cast<float>(i), 10.0f, 0.0f}, 0.4f));
    AddSphere({42.5f, 10.0f, 4.5f}, 0.4f); // 0.1 beyond the query sphere's reach

    auto found = Physics::OverlapSphere({42.5f, 10.0f, 0.5f}, 3.5f);
    // Both lists are sorted by address because the test makes no demand on the order of overlap
    // results.
    std::sort(found.begin(), found.end());
    std::sort(cluster.begin(), cluster.end());
    EXPECT_EQ(found, cluster);

    std::array<Collider*, 5> buffer{};
    // Six colliders match but four slots are offered, so the count must stop at four. Which four
    // is left open, so the loop only asks that each belongs to the cluster, and the fifth slot
    // must stay null.
    const int count = Physics::OverlapSphereNonAlloc({42.5f, 10.0f, 0.5f}, 3.5f, std::span(buffer).first(4));
    EXPECT_EQ(count, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(std::find(cluster.begin(), cluster.end(), buffer[static_cast<std::size_t>(i)]) !=
                    cluster.end());
    EXPECT_EQ(buffer[4], nullptr);
    // A span without room is valid input and gives zero.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({42.5f, 10.0f, 0.5f}, 3.5f, std::span<Collider*>()), 0);

    // A sphere wholly inside a box overlaps it; triggers and masks filter as in ray casts.
    EXPECT_EQ(Physics::OverlapSphere({0.0f, 1.0f, 10.0f}, 0.1f), std::vector<Collider*>{boxA});
    EXPECT_EQ(
        Physics::OverlapSphere({0.0f, 1.0f, 5.5f}, 0.1f, Physics::AllLayers, QueryTriggerInteraction::Ignore),
        std::vector<Collider*>{});
    EXPECT_TRUE(
        Physics::CheckSphere({0.0f, 1.0f, 5.5f}, 0.1f, Physics::AllLayers, QueryTriggerInteraction::Collide));
    EXPECT_FALSE(Physics::CheckSphere({0.0f, 1.0f, 3.25f}, 0.1f, kAllButWall));
}

TEST_F(QueriesTest, OverlapBoxHonoursOrientation)
{
    // The target is 2 right and 2 up from the box centre. Unturned, the thin box reaches y = 10.1
    // while the target's lowest point is 11.7. Turned 45 degrees about z, its long axis runs
    // through the target's centre, about 2.83 away and within the half length of 3.
    SphereCollider& target = AddSphere({42.0f, 12.0f, 0.0f}, 0.3f);
    const Vector3 center{40.0f, 10.0f, 0.0f};
    const Vector3 halfExtents{3.0f, 0.1f, 0.1f};
    EXPECT_TRUE(Physics::OverlapBox(center, halfExtents).empty());
    EXPECT_EQ(Physics::OverlapBox(center, halfExtents, Quaternion::Euler(0.0f, 0.0f, 45.0f)),
              std::vector<Collider*>{&target});
    std::array<Collider*, 1> buffer{};
    // The box spans z = 1 to 11 and meets the wall, the trigger and box A, so a result of 1 shows
    // that the count is limited by the buffer.
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({0.0f, 1.0f, 6.0f}, {0.2f, 0.2f, 5.0f}, buffer,
                                          Quaternion::identity, Physics::AllLayers,
                                          QueryTriggerInteraction::Collide),
              1);
}

TEST_F(QueriesTest, QueriesSeeCodeMovesOnlyAfterASync)
{
    // The new place is behind sphere B. A query that sees the move answers with the sphere, and
    // one that does not still finds box A, which makes the two cases easy to tell apart.
    boxA->transform().SetPosition({0.0f, 1.0f, 30.0f});
    RaycastHit hit;
    ASSERT_TRUE(
        Physics::Raycast(start, Vector3::forward, hit, 100.0f, kAllButWall, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, boxA); // still where the world last saw it
    Physics::SetAutoSyncTransforms(true);
    ASSERT_TRUE(
        Physics::Raycast(start, Vector3::forward, hit, 100.0f, kAllButWall, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, sphereB);
}

TEST_F(QueriesTest, DisabledCollidersAreNotSeen)
{
    // No sync call comes between disabling and querying, so unlike a move this has to take effect
    // straight away.
    boxA->SetEnabled(false);
    RaycastHit hit;
    ASSERT_TRUE(
        Physics::Raycast(start, Vector3::forward, hit, 100.0f, kAllButWall, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, sphereB);
    // Asking the disabled collider directly must miss too, not just the search through the scene.
    EXPECT_FALSE(boxA->Raycast(Ray(start, Vector3::forward), hit, 100.0f));
    sphereB->gameObject().SetActive(false);
    // With box A disabled and the sphere's object inactive, the mask drops the wall and the
    // trigger setting drops the trigger, so nothing is left to hit.
    EXPECT_FALSE(
        Physics::Raycast(start, Vector3::forward, hit, 100.0f, kAllButWall, QueryTriggerInteraction::Ignore));
}

namespace
{

// Keeps a copy of each line it receives, so a test can look at them after the draw calls.
struct RecordingSink final : ILineSink
{
    void Line(const DebugLine& line) override { lines.push_back(line); }
    std::vector<DebugLine> lines;
};

}

TEST_F(QueriesTest, DebugDrawReachesASinkOnlyWhenOneIsSet)
{
    DebugDraw::Ray(Vector3::zero, Vector3::up); // headless: nothing happens
    RecordingSink sink;
    DebugDraw::SetSink(&sink);
    DebugDraw::Ray(Vector3::one, Vector3::up * 2.0f, Color::red, 1.5f);
    ASSERT_EQ(sink.lines.size(), 1u);
    // The second argument is an offset and not an end point: (1, 1, 1) + (0, 2, 0) = (1, 3, 1).
    EXPECT_EQ(sink.lines[0].to, Vector3(1.0f, 3.0f, 1.0f));
    EXPECT_EQ(sink.lines[0].color, Color::red);
    EXPECT_EQ(sink.lines[0].duration, 1.5f);
    DebugDraw::Sphere(Vector3::zero, 2.0f);
    // One line is left from the ray above, and the sphere adds three per segment. The loop
    // therefore starts at 1, and checks that the sphere's lines begin on its surface, 2 from the
    // origin.
    ASSERT_EQ(sink.lines.size(), 1u + 3u * DebugDraw::kSphereSegments);
    for (std::size_t i = 1; i < sink.lines.size(); ++i)
        EXPECT_NEAR(sink.lines[i].from.magnitude(), 2.0f, 1e-5f);
}

}
