/*
 * Checks trajectory prediction, surface normals and closest points against results worked out by
 * hand. The prediction tests launch a box body and compare the path or the hit with the ballistic
 * formula; the others place a box, a sloped terrain or a mesh, synchronise the physics world and
 * query it. Two further tests call the triangle functions directly, without a scene. Colliders and
 * bodies must be synchronised after they are placed, because the queries look at the physics
 * world.
 */
#include "gameplay/physics/PhysicsUtility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/DebugDraw.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/TerrainData.h"
#include "engine/render/Mesh.h"
#include "gameplay/physics/TriangleMath.h"
#include "tests/support/MathAssertions.h"
#include "tests/support/game/GameTest.h"
#include "tests/support/physics/PhysicsTestContext.h"

namespace snowsling
{
namespace
{

using engine::Vector3;

// Collects the debug lines that a prediction draws, which makes the tested segments visible to a
// test. It is handed over by raw pointer, so it must be removed as the sink before it goes out of
// scope.
struct LineLog final : engine::ILineSink
{
    void Line(const engine::DebugLine& line) override { lines.push_back(line); }
    std::vector<engine::DebugLine> lines;
};

// Compares each component by itself, so the tolerance is per axis and not a distance. A tolerance
// of 0 asks for equal values.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class PhysicsUtilityTest : public tests::WithGameReset<engine::tests::PhysicsTestContext>
{
protected:
    /// A box body at `position` moving at `velocity`, as queries see it (no step taken).
    engine::Rigidbody& Flying(const Vector3& position, const Vector3& velocity)
    {
        engine::Rigidbody& body = Box(position);
        engine::Physics::SyncTransforms();
        body.SetVelocity(velocity);
        return body;
    }
};

TEST_F(PhysicsUtilityTest, PredictionTestsOneSegmentPerStrideBelowTheStepCount)
{
    struct Case
    {
        int steps;
        int stride;
        int segments;
    };
    // A segment starts at each multiple of the stride below the step count, which is steps /
    // stride rounded up. 50 steps with stride 20 start at 0, 20 and 40; 40 steps stop after 0 and
    // 20, and 41 bring the third back.
    const Case cases[] = {{50, 20, 3}, {40, 20, 2}, {41, 20, 3}, {5, 1, 5}, {0, 20, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.steps << " steps, stride " << c.stride);
        engine::Rigidbody& body = Flying({0.0f, 500.0f, 0.0f}, {3.0f, 0.0f, 0.0f});
        LineLog sink;
        engine::DebugDraw::SetSink(&sink);
        PredictRaycastHitInfo info;
        EXPECT_FALSE(PhysicsUtility::PredictRaycastHit(body, c.steps, info, engine::Physics::AllLayers,
                                                       c.stride, true, 0.5f, 2.0f));
        // The sink is a local of this loop pass, so it is taken out before anything else can draw
        // to it.
        engine::DebugDraw::SetSink(nullptr);
        ASSERT_EQ(static_cast<int>(sink.lines.size()), c.segments);
        // Each segment is the exact ballistic step from the end of the one before.
        const float h = kStep * static_cast<float>(c.stride);
        for (int i = 0; i < c.segments; ++i)
        {
            // Time at the end of segment i. With 0.02 s steps and stride 20 a segment lasts 0.4 s,
            // so the first ends at x = 3 * 0.4 = 1.2 and y = 500 - 0.5 * 9.81 * 0.16, about
            // 499.215. Errors would add up over the segments, as each starts where the last one
            // ended.
            const float t = h * static_cast<float>(i + 1);
            ExpectNear(sink.lines[i].to, {3.0f * t, 500.0f - 0.5f * 9.81f * t * t, 0.0f}, 1e-3f);
            EXPECT_EQ(sink.lines[i].color, engine::Color::red);
            EXPECT_FLOAT_EQ(sink.lines[i].duration, 2.0f);
        }
        Restart();
    }
}

TEST_F(PhysicsUtilityTest, AHitInTheFirstSegmentGivesStepZeroAndTheFractionUpToIt)
{
    const engine::BoxCollider& ground = Ground();
    engine::Rigidbody& body = Flying({0.0f, 5.0f, 0.0f}, {0.0f, -400.0f, 0.0f});
    PredictRaycastHitInfo info;
    ASSERT_TRUE(
        PhysicsUtility::PredictRaycastHit(body, 50, info, engine::Physics::AllLayers, 1, false, 0.5f, 0.0f));
    // Length of the first segment, travel plus fall. With 0.02 s steps it is about 8.002 m, longer
    // than the 5 m to the ground, so the hit lies in segment 0 at a fraction of about 0.625.
    const float segment = 400.0f * kStep + 0.5f * 9.81f * kStep * kStep;
    EXPECT_EQ(info.step, 0);
    EXPECT_NEAR(info.stepFraction, 5.0f / segment, 1e-5f);
    EXPECT_EQ(info.hit.collider, &ground);
    ExpectNear(info.hit.point, Vector3::zero);

    // Later segments report the step their segment starts at.
    engine::Rigidbody& slow = Flying({2.0f, 5.0f, 0.0f}, {5.0f, 0.0f, 0.0f});
    ASSERT_TRUE(PhysicsUtility::PredictRaycastHit(slow, 200, info, engine::Physics::AllLayers, 20, false,
                                                  0.5f, 0.0f));
    // Falling 5 m takes about 1.01 s, some 50 steps of 0.02 s. With stride 20 that is inside the
    // segment from step 40 to 60, so its start, 40, is reported and the rest goes into the
    // fraction.
    EXPECT_EQ(info.step, 40);
    EXPECT_GT(info.stepFraction, 0.0f);
    EXPECT_LT(info.stepFraction, 1.0f);
}

TEST_F(PhysicsUtilityTest, ABodyAtRestPredictsEmptySegmentsThatHitNothing)
{
    // Without gravity or velocity each segment ends where it starts, leaving a ray with no length
    // and no direction. The ground right beneath the box must still not count as hit.
    engine::Physics::SetGravity(Vector3::zero);
    Ground();
    engine::Rigidbody& resting = Flying({0.0f, 0.5f, 0.0f}, Vector3::zero);
    PredictRaycastHitInfo info;
    // Filled with values that a miss cannot give, to show that a failed prediction overwrites what
    // the caller passed in: step -1, fraction 1 and no collider.
    info.step = 7;
    info.stepFraction = 0.25f;
    EXPECT_FALSE(PhysicsUtility::PredictRaycastHit(resting, 100, info, engine::Physics::AllLayers, 1, false,
                                                   0.5f, 0.0f));
    EXPECT_EQ(info.step, -1);
    EXPECT_FLOAT_EQ(info.stepFraction, 1.0f);
    EXPECT_EQ(info.hit.collider, nullptr);

    engine::RaycastHit hit;
    EXPECT_FALSE(PhysicsUtility::PredictRaycastHitJobs(resting, 100, hit, engine::Physics::AllLayers, false));
}

TEST_F(PhysicsUtilityTest, TheBatchedPredictionFindsTheFirstStepThatHits)
{
    const engine::BoxCollider& ground = Ground();
    engine::Rigidbody& body = Flying({0.0f, 3.0f, 0.0f}, {4.0f, 0.0f, 0.0f});
    engine::RaycastHit hit;
    ASSERT_TRUE(PhysicsUtility::PredictRaycastHitJobs(body, 100, hit, engine::Physics::AllLayers, false));
    EXPECT_EQ(hit.collider, &ground);
    // Falling 3 m takes sqrt(6 / 9.81) s; the ray lands where the path crosses y = 0.
    const float t = std::sqrt(6.0f / 9.81f);
    // About 0.78 s of fall puts the hit near x = 3.13. The wide tolerance allows for the straight
    // segments between steps, which cut the curve slightly.
    ExpectNear(hit.point, {4.0f * t, 0.0f, 0.0f}, 0.02f);

    // Ten steps fall only 0.5 * 9.81 * 0.04, about 0.2 m. The hit is reused from the call above,
    // so the check after this one shows that a miss also clears the old collider.
    EXPECT_FALSE(PhysicsUtility::PredictRaycastHitJobs(body, 10, hit, engine::Physics::AllLayers, false))
        << "0.2 s falls less than 3 m";
    EXPECT_EQ(hit.collider, nullptr);
}

TEST_F(PhysicsUtilityTest, NormalOfABoxTowardAPoint)
{
    engine::GameObject& object = engine::GameObject::Create("Crate");
    object.transform().SetPosition({10.0f, 0.0f, 0.0f});
    // The tilt keeps the face normals off the world axes, so an answer of plain world up can be
    // told from the normal of the top face. The expected values are built from the same rotation.
    object.transform().SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, 30.0f));
    const engine::BoxCollider& box = object.AddComponent<engine::BoxCollider>();
    engine::Physics::SyncTransforms();
    const Vector3 up = engine::Quaternion::Euler(0.0f, 0.0f, 30.0f) * Vector3::up;
    const Vector3 side = engine::Quaternion::Euler(0.0f, 0.0f, 30.0f) * Vector3::right;
    const Vector3 centre(10.0f, 0.0f, 0.0f);

    struct Case
    {
        const char* what;
        Vector3 origin;
        Vector3 normal;
        Vector3 hitPoint;
    };
    // Each row gives a query point, then the expected normal and closest point. Beside the side
    // face the point at 2.0 lands on the face at 0.5, the box's half size, and the 0.2 along the
    // face is kept; the normal is the direction from there back to the query.
    const Case cases[] = {
        {"above the top face", centre + up * 3.0f, up, centre + up * 0.5f},
        {"beside a side face", centre + side * 2.0f + up * 0.2f, side, centre + side * 0.5f + up * 0.2f},
        // On the surface there is no direction to look along: world up.
        {"on a side face", centre + side * 0.5f, Vector3::up, centre + side * 0.5f},
        {"inside", centre + up * 0.1f, Vector3::up, centre + up * 0.1f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Vector3 hitPoint;
        ExpectNear(PhysicsUtility::GetNormalTo(box, c.origin, hitPoint), c.normal, 1e-3f);
        ExpectNear(hitPoint, c.hitPoint, 1e-3f);
    }
}

TEST_F(PhysicsUtilityTest, OnTerrainTheClosestPointIsTheSurfaceAboveOrBelow)
{
    // A plane rising 2 m over 10 m along x, its corner at (0, -1, 0).
    auto data = std::make_shared<engine::TerrainData>();
    // Three samples over 10 m lie 5 m apart. Heights of 0, 0.5 and 1 scale by the 2 m size, and
    // the object sits at y -1, so the surface is y = 0.2 * x - 1: -0.5 at x 2.5 and 0.5 at x 7.5.
    // The normal is therefore along (-0.2, 1, 0).
    data->SetHeightmapResolution(3);
    data->SetSize({10.0f, 2.0f, 10.0f});
    data->SetHeights(0, 0, {{0.0f, 0.5f, 1.0f}, {0.0f, 0.5f, 1.0f}, {0.0f, 0.5f, 1.0f}});
    engine::GameObject& object = engine::GameObject::Create("Terrain");
    object.transform().SetPosition({0.0f, -1.0f, 0.0f});
    object.AddComponent<engine::Terrain>(data);
    const engine::TerrainCollider& collider = object.AddComponent<engine::TerrainCollider>(data);
    engine::Physics::SyncTransforms();

    const Vector3 slope = Vector3(-0.2f, 1.0f, 0.0f).normalized();
    Vector3 hitPoint;
    ExpectNear(PhysicsUtility::GetNormalTo(collider, {2.5f, 10.0f, 4.0f}, hitPoint), slope, 1e-4f);
    ExpectNear(hitPoint, {2.5f, -0.5f, 4.0f});
    // Below the surface the point moves up onto it (the collider's own answer would stay put).
    ExpectNear(PhysicsUtility::ClosestPoint(collider, {7.5f, -5.0f, 4.0f}), {7.5f, 0.5f, 4.0f});
    // At x 5 the surface is at y 0, so this query lies on it; with no direction to take, the
    // answer is world up rather than the slope's normal.
    ExpectNear(PhysicsUtility::GetNormalTo(collider, {5.0f, 0.0f, 5.0f}, hitPoint), Vector3::up);
}

TEST_F(PhysicsUtilityTest, ANonConvexMeshIsSearchedOverItsTriangles)
{
    auto mesh = std::make_shared<engine::Mesh>(engine::Mesh::Box({2.0f, 2.0f, 2.0f}));
    engine::GameObject& object = engine::GameObject::Create("Rock");
    object.transform().SetPosition({0.0f, 4.0f, 0.0f});
    // The scale differs by axis, so the closest point in the mesh's own space need not be the
    // closest one in the world; distances have to be measured after scaling.
    object.transform().SetLocalScale({2.0f, 1.0f, 1.0f});
    engine::MeshCollider& collider = object.AddComponent<engine::MeshCollider>();
    collider.SetSharedMesh(mesh);
    engine::Physics::SyncTransforms();

    // Scaled to 4 x 2 x 2 around (0, 4, 0): the face at x = 2 and the top at y = 5.
    ExpectNear(PhysicsUtility::FindClosestPoint(collider, {5.0f, 4.5f, 0.5f}), {2.0f, 4.5f, 0.5f});
    ExpectNear(PhysicsUtility::ClosestPoint(collider, {1.0f, 9.0f, 0.0f}), {1.0f, 5.0f, 0.0f});
    Vector3 hitPoint;
    // From (2, 4.5, 0.5) on the face to the query is 3 m straight along x, hence the right vector.
    ExpectNear(PhysicsUtility::GetNormalTo(collider, {5.0f, 4.5f, 0.5f}, hitPoint), Vector3::right, 1e-3f);

    // A mesh that is no longer readable answers with the point itself, so the normal is up.
    mesh->UploadMeshData(true);
    const Vector3 query(5.0f, 4.5f, 0.5f);
    // The tolerance of 0 demands the query point itself, not one close to it.
    ExpectNear(PhysicsUtility::FindClosestPoint(collider, query), query, 0.0f);
    ExpectNear(PhysicsUtility::GetNormalTo(collider, query, hitPoint), Vector3::up, 0.0f);
    ExpectNear(hitPoint, query, 0.0f);
}

TEST(TriangleMathTest, ClosestPointOnTriangleTakesTheVoronoiRegionsInEricsonsOrder)
{
    const Vector3 a(0.0f, 0.0f, 0.0f);
    const Vector3 b(4.0f, 0.0f, 0.0f);
    const Vector3 c(0.0f, 4.0f, 0.0f);
    struct Case
    {
        const char* region;
        Vector3 p;
        Vector3 expected;
    };
    // The triangle lies in the plane z = 0 with its right angle at a, so a query's z is dropped in
    // each result. For edge bc, the line x + y = 4, the point (3, 3) moves back by 1 on both axes
    // to (2, 2).
    const Case cases[] = {
        {"vertex a", {-1.0f, -1.0f, 2.0f}, a},
        {"vertex b", {6.0f, -1.0f, 0.0f}, b},
        {"edge ab", {2.0f, -3.0f, 1.0f}, {2.0f, 0.0f, 0.0f}},
        {"vertex c", {-1.0f, 6.0f, -3.0f}, c},
        {"edge ac", {-2.0f, 2.0f, 5.0f}, {0.0f, 2.0f, 0.0f}},
        {"edge bc", {3.0f, 3.0f, 0.0f}, {2.0f, 2.0f, 0.0f}},
        {"interior", {1.0f, 1.5f, 7.0f}, {1.0f, 1.5f, 0.0f}},
        {"on the triangle", {1.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}},
    };
    for (const Case& row : cases)
    {
        SCOPED_TRACE(row.region);
        ExpectNear(TriangleMath::ClosestPointOnTriangle(row.p, a, b, c), row.expected, 1e-6f);
    }
    // A triangle collapsed onto a segment still answers with a point on it.
    const Vector3 onLine = TriangleMath::ClosestPointOnTriangle({1.0f, 1.0f, 0.0f}, a, b, {2.0f, 0.0f, 0.0f});
    // The third corner lies between a and b, so the area is zero. Dividing by it could give NaN,
    // which would fail these three checks; which point of the segment is returned is left open.
    EXPECT_FLOAT_EQ(onLine.y, 0.0f);
    EXPECT_GE(onLine.x, 0.0f);
    EXPECT_LE(onLine.x, 4.0f);
}

TEST(TriangleMathTest, TheJobFillsOnePointAndSquaredDistancePerTriangle)
{
    const std::vector<Vector3> vertices{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 3}, {1, 0, 3}, {0, 1, 3}};
    // Three indices per triangle. The second triangle is the first one moved to z 3, and the third
    // uses index 9 although there are only six vertices.
    const std::vector<int> triangles{0, 1, 2, 3, 4, 5, 0, 1, 9};
    // Both outputs are sized before the run, with one slot per triangle, because the job writes
    // into them by triangle number.
    std::vector<Vector3> points(3);
    std::vector<float> distances(3);
    const TriangleMath::ClosestPointJob job{vertices, triangles, {0.2f, 0.2f, 1.0f}, points, distances};
    job.Run(3);
    ExpectNear(points[0], {0.2f, 0.2f, 0.0f}, 1e-6f);
    // The distances are squared. The query at z 1 is 1 from the first triangle and 2 from the
    // second, so 1 and 4 are expected.
    EXPECT_FLOAT_EQ(distances[0], 1.0f);
    ExpectNear(points[1], {0.2f, 0.2f, 3.0f}, 1e-6f);
    EXPECT_FLOAT_EQ(distances[1], 4.0f);
    // A triangle naming a vertex that does not exist never wins a search.
    EXPECT_EQ(distances[2], std::numeric_limits<float>::max());
}

}
}
