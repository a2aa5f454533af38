/*
 * Checks closest-point answers against values worked out by hand, from whole colliders down to a
 * single triangle. The fixture places shapes in the world, and the first test keeps them far apart
 * and asks each collider directly. The second test passes a pose along with the query, which
 * replaces the collider's own, and then disables a collider to see the query returned. The
 * triangle routine is plain maths and is tested without the fixture.
 */
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsQueries.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/detail/GeometryMath.h"
#include "engine/render/Mesh.h"
#include "tests/support/EngineTest.h"

namespace engine::tests
{

namespace
{

// Builds a collider on a new object of its own, so a test can set up several shapes without them
// sharing a transform.
class ClosestPointTest : public EngineTest
{
protected:
    // The pose is set before the component is added, so the collider is attached to an object
    // already in its place.
    template <typename T>
    T& Add(const Vector3& position, const Quaternion& rotation = Quaternion::identity)
    {
        GameObject& go = GameObject::Create("Shape");
        go.transform().SetPositionAndRotation(position, rotation);
        return go.AddComponent<T>();
    }

    MeshCollider& AddMesh(const Vector3& position, bool convex)
    {
        auto& mesh = Add<MeshCollider>(position);
        mesh.SetConvex(convex);
        // A box of size 2 has its faces 1 unit from the object's position, for the convex and the
        // concave variant alike, so their expected points are easy to compare.
        mesh.SetSharedMesh(std::make_shared<Mesh>(Mesh::Box({2.0f, 2.0f, 2.0f})));
        return mesh;
    }
};

/// Within the collision margin Bullet keeps around convex hulls.
constexpr float kHullTolerance = 0.01f;

}

TEST_F(ClosestPointTest, PointOnEachKindOfCollider)
{
    // The 45 degree turn points a vertical edge along -z. That edge is half the diagonal of a 2 by
    // 2 square from the centre, sqrt(2) = 1.41421356.
    auto& box = Add<BoxCollider>({10.0f, 0.0f, 0.0f}, Quaternion::Euler(0.0f, 45.0f, 0.0f));
    box.SetSize({2.0f, 2.0f, 2.0f});
    auto& sphere = Add<SphereCollider>({0.0f, 0.0f, 20.0f});
    sphere.SetRadius(2.0f);
    auto& capsule = Add<CapsuleCollider>({20.0f, 0.0f, 0.0f});
    capsule.SetHeight(3.0f);
    auto& convex = AddMesh({30.0f, 0.0f, 0.0f}, true);
    auto& concave = AddMesh({40.0f, 0.0f, 0.0f}, false);

    auto data = std::make_shared<TerrainData>();
    // Three samples per side make two cells of 5 m each, and a height of 1 stands for 5 m.
    data->SetHeightmapResolution(3);
    data->SetSize({10.0f, 5.0f, 10.0f});
    // Rows run along z and columns along x. The middle sample is 1, so the surface there is at -10
    // + 5 = -5; the last column of that row, 0.4, gives the -8 expected beside the terrain.
    data->SetHeights(0, 0, {{0.0f, 0.2f, 0.4f}, {0.0f, 1.0f, 0.4f}, {0.0f, 0.0f, 0.0f}});
    auto& terrain = Add<TerrainCollider>({50.0f, -10.0f, 50.0f});
    terrain.SetTerrainData(data);

    struct Case
    {
        const char* what;
        const Collider* collider;
        Vector3 query;
        Vector3 expected;
        float tolerance;
    };
    // The terrain cell row depends on how a cell is split into triangles. The point is 0.75 along
    // x and 0.25 along z, between corner heights 0, 0.2 and 1: 0.75 * 0.2 + 0.25 * 0.8 = 0.35, or
    // 1.75 m above -10, which is -8.25. The other diagonal would give 0.15 and a bilinear blend
    // 0.3. Points inside the solid shapes come back as they are, hence the tight 1e-6.
    const Case cases[] = {
        {"box edge", &box, {10.0f, 0.0f, -5.0f}, {10.0f, 0.0f, -1.41421356f}, 1e-3f},
        {"box face", &box, {12.0f, 0.5f, 2.0f}, {10.0f + 0.70710678f, 0.5f, 0.70710678f}, 1e-3f},
        {"inside box", &box, {10.2f, 0.3f, 0.1f}, {10.2f, 0.3f, 0.1f}, 1e-6f},
        {"sphere", &sphere, {0.0f, 10.0f, 20.0f}, {0.0f, 2.0f, 20.0f}, 1e-3f},
        {"inside sphere", &sphere, {0.5f, 0.0f, 20.0f}, {0.5f, 0.0f, 20.0f}, 1e-6f},
        {"capsule cap", &capsule, {20.0f, 5.0f, 0.0f}, {20.0f, 1.5f, 0.0f}, 1e-3f},
        {"capsule side", &capsule, {22.0f, 0.5f, 0.0f}, {20.5f, 0.5f, 0.0f}, 1e-3f},
        {"inside capsule", &capsule, {20.1f, 1.1f, 0.0f}, {20.1f, 1.1f, 0.0f}, 1e-6f},
        {"convex mesh", &convex, {30.0f, 0.0f, 5.0f}, {30.0f, 0.0f, 1.0f}, kHullTolerance},
        {"convex mesh corner", &convex, {35.0f, 5.0f, 5.0f}, {31.0f, 1.0f, 1.0f}, kHullTolerance},
        {"inside convex mesh", &convex, {30.5f, 0.0f, 0.0f}, {30.5f, 0.0f, 0.0f}, 1e-6f},
        {"concave mesh", &concave, {40.0f, 5.0f, 0.3f}, {40.0f, 1.0f, 0.3f}, 1e-4f},
        // A triangle mesh is a surface: from inside, the nearest face.
        {"in concave mesh", &concave, {40.0f, 0.7f, 0.2f}, {40.0f, 1.0f, 0.2f}, 1e-4f},
        // The terrain answers along the vertical: the surface below or above the point.
        {"above terrain", &terrain, {55.0f, 20.0f, 55.0f}, {55.0f, -5.0f, 55.0f}, 1e-4f},
        {"above terrain cell", &terrain, {53.75f, 20.0f, 51.25f}, {53.75f, -8.25f, 51.25f}, 1e-4f},
        {"under terrain", &terrain, {55.0f, -7.0f, 55.0f}, {55.0f, -7.0f, 55.0f}, 1e-6f},
        {"beside terrain", &terrain, {70.0f, 0.0f, 55.0f}, {60.0f, -8.0f, 55.0f}, 1e-4f},
    };
    for (const Case& c : cases)
    {
        const Vector3 p = c.collider->ClosestPoint(c.query);
        // Axes are compared one by one so that a row can use its own tolerance and a failure shows
        // which coordinate is off.
        EXPECT_NEAR(p.x, c.expected.x, c.tolerance) << c.what;
        EXPECT_NEAR(p.y, c.expected.y, c.tolerance) << c.what;
        EXPECT_NEAR(p.z, c.expected.z, c.tolerance) << c.what;
    }
}

TEST_F(ClosestPointTest, AtAnotherPoseAndOutOfTheWorld)
{
    auto& sphere = Add<SphereCollider>({0.0f, 0.0f, 0.0f});
    sphere.SetRadius(2.0f);
    auto& box = Add<BoxCollider>({0.0f, 10.0f, 0.0f});
    // The sphere stands at the origin, but the pose given here puts it at x = 100. The query is 5
    // above that centre, so the answer is 2 above it, at the radius.
    const Vector3 moved =
        Physics::ClosestPoint({100.0f, 5.0f, 0.0f}, sphere, {100.0f, 0.0f, 0.0f}, Quaternion::identity);
    EXPECT_NEAR(Vector3::Distance(moved, Vector3(100.0f, 2.0f, 0.0f)), 0.0f, 1e-3f);
    // The box itself stands unturned at y = 10. At the given pose its edge faces the query, half
    // the diagonal of a unit square from the centre: 0.7071.
    const Vector3 turned =
        Physics::ClosestPoint({0.0f, 0.0f, -5.0f}, box, Vector3::zero, Quaternion::Euler(0.0f, 45.0f, 0.0f));
    EXPECT_NEAR(turned.z, -0.70710678f, 1e-3f);
    // Out of the world there is no shape: the point comes back unchanged.
    box.SetEnabled(false);
    EXPECT_EQ(box.ClosestPoint({0.0f, 0.0f, -5.0f}), Vector3(0.0f, 0.0f, -5.0f));
}

TEST(TriangleMathTest, ClosestPointOnTriangleByRegion)
{
    // A right triangle in the plane y = 0 with legs of 2 along x and z; the edge from b to c is
    // the slanted one.
    const Vector3 a{0.0f, 0.0f, 0.0f};
    const Vector3 b{2.0f, 0.0f, 0.0f};
    const Vector3 c{0.0f, 0.0f, 2.0f};
    struct Case
    {
        Vector3 p;
        Vector3 expected;
    };
    // The heights in y only move a query off the plane and must not affect the region chosen. For
    // example, (2, 1, 2) lies beyond the slanted edge and lands on its middle, (1, 0, 1).
    const Case cases[] = {
        {{-1.0f, 1.0f, -1.0f}, a}, // vertex regions
        {{3.0f, 1.0f, -0.5f}, b},
        {{-0.5f, 1.0f, 3.0f}, c},
        {{1.0f, 5.0f, -2.0f}, {1.0f, 0.0f, 0.0f}}, // edge regions
        {{-2.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f}},
        {{2.0f, 1.0f, 2.0f}, {1.0f, 0.0f, 1.0f}},
        {{0.5f, -3.0f, 0.5f}, {0.5f, 0.0f, 0.5f}}, // interior
    };
    for (const Case& k : cases)
        EXPECT_EQ(detail::ClosestPointOnTriangle(k.p, a, b, c), k.expected) << k.p.ToString();
    // Repeating b collapses the triangle to the segment from a to b. The query lies past its end,
    // so the answer is b, and the zero area must not lead to a NaN.
    EXPECT_EQ(detail::ClosestPointOnTriangle({5.0f, 1.0f, 0.0f}, a, b, b), b); // degenerate
}

}
