/*
 * Checks terrain height data, paint weights, the list of active terrains, and the physics queries
 * that hit a terrain collider. One TerrainData is shared between a Terrain, which samples it
 * directly, and a TerrainCollider, which turns it into triangles, and several tests compare the
 * two routes against each other or against heights worked out by hand. No simulation step is run:
 * where transforms or heights have changed, SyncTransforms brings them to the physics world before
 * the query. Heights are stored as fractions of the terrain's height, with rows running along z
 * and columns along x.
 */
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsQueries.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/TerrainData.h"
#include "tests/support/EngineTest.h"

namespace engine::tests
{

namespace
{

/// 3 x 3 samples over 10 m (x) by 20 m (z), 5 m high:
///   row y=0:  0.0 0.2 0.4
///   row y=1:  0.6 1.0 0.8
///   row y=2:  0.0 0.0 0.0
std::shared_ptr<TerrainData> MakeSmallData()
{
    // The resolution is set before the heights so that the 3 x 3 block fits the map. Samples lie 5
    // m apart along x and 10 m along z.
    auto data = std::make_shared<TerrainData>();
    data->SetHeightmapResolution(3);
    data->SetSize({10.0f, 5.0f, 20.0f});
    data->SetHeights(0, 0, {{0.0f, 0.2f, 0.4f}, {0.6f, 1.0f, 0.8f}, {0.0f, 0.0f, 0.0f}});
    return data;
}

// Creates terrains without a collider. Tests that cast rays add a TerrainCollider to the same
// object and give it the same data.
class TerrainTest : public EngineTest
{
protected:
    Terrain& MakeTerrain(std::shared_ptr<TerrainData> data, const Vector3& position)
    {
        GameObject& go = GameObject::Create("Terrain");
        go.transform().SetPosition(position);
        return go.AddComponent<Terrain>(std::move(data));
    }
};

}

TEST_F(TerrainTest, HeightsAreStoredRowByRowAndClamped)
{
    auto data = MakeSmallData();
    EXPECT_FLOAT_EQ(data->GetHeight(2, 0), 2.0f); // 0.4 * 5
    EXPECT_FLOAT_EQ(data->GetHeight(0, 1), 3.0f); // 0.6 * 5
    EXPECT_FLOAT_EQ(data->GetHeight(9, 1), 4.0f); // x clamped to 2
    EXPECT_FLOAT_EQ(data->GetHeight(-3, -3), 0.0f); // clamped to (0, 0)
    data->SetHeights(1, 1, {{7.0f, -1.0f}}); // out-of-range values are clamped to 0..1
    EXPECT_FLOAT_EQ(data->GetNormalisedHeight(1, 1), 1.0f);
    EXPECT_FLOAT_EQ(data->GetNormalisedHeight(2, 1), 0.0f);
    // The arguments are first column, first row, width and height, while the result is indexed by
    // row first. Row 0 was not touched by the write above.
    EXPECT_EQ(data->GetHeights(1, 0, 2, 1), (std::vector<std::vector<float>>{{0.2f, 0.4f}}));
    // Three samples span two cells, so x is 10 / 2 and z is 20 / 2. The y scale is the full
    // height.
    EXPECT_EQ(data->heightmapScale(), Vector3(5.0f, 5.0f, 10.0f));
}

TEST_F(TerrainTest, SampleHeightFollowsTheColliderTrianglesRelativeToTerrainY)
{
    // The offset corner shows that world positions are made local first and that the terrain's y
    // of 50 is not added to the sampled height.
    Terrain& terrain = MakeTerrain(MakeSmallData(), {100.0f, 50.0f, -20.0f});
    struct Case
    {
        // Local metres from the terrain's corner, then the height expected on the collider's
        // triangles and the one expected from blending all four corners. The two differ only
        // inside a cell: at (3.75, 2.5) the fractions are 0.75 and 0.25, so the blend is 1 *
        // 0.5625 + 3 * 0.0625 + 5 * 0.1875 = 1.6875, against 1.75 on the triangle.
        float localX, localZ, triangulated, bilinear;
    };
    // Cell (0,0) has corners h00=0, h10=1, h01=3, h11=5 (metres); its diagonal runs (0,0)-(1,1).
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f, 0.0f}, // sample corners
        {5.0f, 0.0f, 1.0f, 1.0f},
        {0.0f, 10.0f, 3.0f, 3.0f},
        {5.0f, 10.0f, 5.0f, 5.0f},
        {10.0f, 20.0f, 0.0f, 0.0f},
        {3.75f, 2.5f, 1.75f, 1.6875f}, // below the diagonal: 1*(0.75-0.25) +
                                       // 5*0.25
        {1.25f, 7.5f, 2.75f, 2.6875f}, // above it: 3*(0.75-0.25) + 5*0.25
        {2.5f, 5.0f, 2.5f, 2.25f}, // on the diagonal: halfway between h00 and h11
        {-50.0f, -50.0f, 0.0f, 0.0f}, // off the terrain: clamped to the corner
        {50.0f, 10.0f, 4.0f, 4.0f}, // clamped to the x edge of row 1
    };
    for (const Case& c : cases)
    {
        // The y of 999 is deliberately far off, since only x and z may affect the sample.
        const Vector3 world{100.0f + c.localX, 999.0f, -20.0f + c.localZ};
        EXPECT_NEAR(terrain.SampleHeight(world), c.triangulated, 1e-5f) << c.localX << "," << c.localZ;
        // This lookup takes fractions of the terrain's size instead of metres, hence the divisions
        // by 10 and 20. Values outside 0..1 must clamp as well.
        EXPECT_NEAR(terrain.terrainData()->GetInterpolatedHeight(c.localX / 10.0f, c.localZ / 20.0f),
                    c.bilinear, 1e-5f)
            << c.localX << "," << c.localZ;
    }
    EXPECT_EQ(terrain.GetPosition(), Vector3(100.0f, 50.0f, -20.0f));
}

TEST_F(TerrainTest, NormalAndSteepnessOfARamp)
{
    auto data = std::make_shared<TerrainData>();
    // Two samples a side make a single cell, so the whole terrain is one plane and any point on it
    // gives the same slope.
    data->SetHeightmapResolution(2);
    data->SetSize({10.0f, 10.0f, 10.0f});
    data->SetHeights(0, 0, {{0.0f, 1.0f}, {0.0f, 1.0f}}); // rises 10 m over 10 m along x
    EXPECT_NEAR(data->GetSteepness(0.5f, 0.5f), 45.0f, 1e-3f);
    const Vector3 normal = data->GetInterpolatedNormal(0.3f, 0.8f);
    // The surface climbs towards +x, so its normal leans back towards -x: (-1, 1, 0) divided by
    // the square root of 2.
    EXPECT_NEAR(normal.x, -0.70710678f, 1e-5f);
    EXPECT_NEAR(normal.y, 0.70710678f, 1e-5f);
    EXPECT_NEAR(normal.z, 0.0f, 1e-6f);
}

TEST_F(TerrainTest, PaintWeightsAtAWorldPoint)
{
    auto data = MakeSmallData();
    // The paint grid has its own resolution, independent of the 3 x 3 heights.
    data->SetAlphamapResolution(4);
    auto snow = std::make_shared<TerrainLayer>(TerrainLayer{"Snow"});
    auto ice = std::make_shared<TerrainLayer>(TerrainLayer{"Ice"});
    data->SetTerrainLayers({snow});
    EXPECT_FLOAT_EQ(data->GetAlphamapWeight(3, 3, 0), 1.0f); // the first layer paints everything
    data->SetTerrainLayers({snow, ice}); // a new layer starts at 0, old weights stay
    EXPECT_FLOAT_EQ(data->GetAlphamapWeight(3, 3, 0), 1.0f);
    EXPECT_FLOAT_EQ(data->GetAlphamapWeight(3, 3, 1), 0.0f);

    AlphamapBlock block(2, 1, 2); // cells (column 1..2, row 3)
    // Indices are row, column and layer within the block, not in the whole map. The weights of
    // each cell add up to 1.
    block(0, 0, 0) = 0.25f;
    block(0, 0, 1) = 0.75f;
    block(0, 1, 0) = 0.0f;
    block(0, 1, 1) = 1.0f;
    // The block's corner goes to column 1, row 3, which is the last row of the 4 x 4 grid.
    data->SetAlphamaps(1, 3, block);
    EXPECT_EQ(data->GetAlphamaps(1, 3, 2, 1).weights, block.weights);

    Terrain& terrain = MakeTerrain(data, {100.0f, 0.0f, 0.0f});
    ASSERT_EQ(terrain.terrainLayers().size(), 2u);
    EXPECT_EQ(terrain.terrainLayers()[1].get(), ice.get());
    struct Case
    {
        Vector3 world;
        // Column first, then row.
        Vector2Int cell;
        std::vector<float> weights;
    };
    // Cells are 2.5 m wide (x) and 5 m long (z).
    const Case cases[] = {
        {{103.0f, 0.0f, 16.0f}, {1, 3}, {0.25f, 0.75f}},
        {{105.0f, 0.0f, 15.0f}, {2, 3}, {0.0f, 1.0f}}, // cell borders belong to the next cell
        {{104.9f, 0.0f, 14.9f}, {1, 2}, {1.0f, 0.0f}},
        {{90.0f, 0.0f, 500.0f}, {0, 3}, {1.0f, 0.0f}}, // off the terrain: nearest edge cell
        {{200.0f, 0.0f, 500.0f}, {3, 3}, {1.0f, 0.0f}},
    };
    // For the first case the local point is (3, 16): 3 / 2.5 rounds down to column 1 and 16 / 5 to
    // row 3. The third case stays just short of both borders and lands in an unpainted cell, where
    // the first layer keeps its full weight.
    for (const Case& c : cases)
    {
        EXPECT_EQ(terrain.WorldToAlphamapCell(c.world), c.cell) << c.world.ToString();
        // The exact comparison works because a point takes the weights of its cell as stored, with
        // no blending between neighbours.
        EXPECT_EQ(terrain.SampleLayerWeights(c.world), c.weights) << c.world.ToString();
    }
}

TEST_F(TerrainTest, ColliderSurfaceMatchesSampleHeight)
{
    auto data = std::make_shared<TerrainData>();
    data->SetHeightmapResolution(5);
    data->SetSize({40.0f, 12.0f, 20.0f});
    std::vector<std::vector<float>> heights(5, std::vector<float>(5));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            heights[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] =
                static_cast<float>((x * 7 + y * 3) % 5) / 4.0f; // uneven cells, no plane
    data->SetHeights(0, 0, heights);
    const Vector3 corner{-15.0f, 4.0f, 30.0f};
    // Five samples a side give 4 x 4 cells, each 10 m along x and 5 m along z.
    Terrain& terrain = MakeTerrain(data, corner);
    auto& collider = terrain.gameObject().AddComponent<TerrainCollider>(data);
    terrain.transform().SetLocalScale({3.0f, 3.0f, 3.0f}); // a terrain ignores scale
    // Without a simulation step, this call is what brings the new terrain and its scale to the
    // world before the rays are cast.
    Physics::SyncTransforms();

    for (float u = 0.05f; u < 1.0f; u += 0.1f)
    {
        for (float v = 0.03f; v < 1.0f; v += 0.13f)
        {
            // Rays start 50 m above the corner, well clear of the highest possible surface at 12
            // m.
            const Vector3 above = corner + Vector3(u * 40.0f, 50.0f, v * 20.0f);
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast(above, Vector3::down, hit)) << u << "," << v;
            EXPECT_EQ(hit.collider, &collider);
            // SampleHeight is relative to the terrain, so the corner's y is added to get the world
            // height.
            EXPECT_NEAR(hit.point.y, corner.y + terrain.SampleHeight(above), 1e-3f) << u << "," << v;
            EXPECT_GT(hit.normal.y, 0.0f);
            EXPECT_GE(hit.triangleIndex, 0);
            EXPECT_LT(hit.triangleIndex, 4 * 4 * 2);
        }
    }
    // Off the field, nothing.
    EXPECT_FALSE(Physics::Raycast(corner + Vector3(-1.0f, 50.0f, 5.0f), Vector3::down));
    // Half a metre beyond the 20 m edge along z.
    EXPECT_FALSE(Physics::Raycast(corner + Vector3(5.0f, 50.0f, 20.5f), Vector3::down));
    // Cell (x = 1, y = 2) holds triangles (2 * 4 + 1) * 2 + 0 (toward its (x, y + 1) corner) and + 1.
    RaycastHit hit;
    // Local (11, 14) lies 0.1 into the cell along x and 0.8 along z, so it is on the (x, y + 1)
    // side of the diagonal. The next ray, at 0.9 and 0.2, is on the other side.
    ASSERT_TRUE(Physics::Raycast(corner + Vector3(11.0f, 50.0f, 14.0f), Vector3::down, hit));
    EXPECT_EQ(hit.triangleIndex, 18);
    ASSERT_TRUE(Physics::Raycast(corner + Vector3(19.0f, 50.0f, 11.0f), Vector3::down, hit));
    EXPECT_EQ(hit.triangleIndex, 19);

    // Editing the data reaches the collider once it is refreshed.
    data->SetHeights(0, 0, std::vector<std::vector<float>>(5, std::vector<float>(5, 0.5f)));
    // The heights are rewritten inside the shared data, so the collider is told to refresh, and
    // the sync follows before the next ray.
    collider.RefreshHeights();
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast(corner + Vector3(13.0f, 50.0f, 7.0f), Vector3::down, hit));
    // Half of the 12 m height.
    EXPECT_NEAR(hit.point.y, corner.y + 6.0f, 1e-3f);
}

TEST_F(TerrainTest, ProbesReportTheColliderPointNormalAndTriangleTheyHit)
{
    // A flat field 10 m above y = 0 (cells 10 m along x, 5 m along z), a box tilted 30 degrees
    // about z, a kinematic body of two child colliders, and a trigger the probes pass through.
    auto data = std::make_shared<TerrainData>();
    data->SetHeightmapResolution(5);
    data->SetSize({40.0f, 12.0f, 20.0f});
    data->SetHeights(0, 0, std::vector<std::vector<float>>(5, std::vector<float>(5, 0.5f)));
    const Vector3 corner{-15.0f, 4.0f, 30.0f};
    Terrain& terrain = MakeTerrain(data, corner);
    auto& field = terrain.gameObject().AddComponent<TerrainCollider>(data);

    GameObject& tilted = GameObject::Create("Tilted");
    tilted.transform().SetPositionAndRotation({15.0f, 11.0f, 35.0f}, Quaternion::Euler(0.0f, 0.0f, 30.0f));
    auto& tiltedBox = tilted.AddComponent<BoxCollider>();
    tiltedBox.SetSize({4.0f, 2.0f, 4.0f});

    GameObject& cart = GameObject::Create("Cart");
    cart.transform().SetPosition({15.0f, 10.0f, 45.0f});
    // The body has no collider of its own. A hit must therefore name the child collider that was
    // struck, not just the body both children belong to.
    cart.AddComponent<Rigidbody>().SetKinematic(true);
    GameObject& seat = GameObject::Create("Seat", &cart.transform());
    // The seat's top ends at y = 11, one metre above the field, so a ray from above meets it
    // first.
    seat.transform().SetLocalPosition({0.0f, 0.5f, 0.0f});
    auto& seatBox = seat.AddComponent<BoxCollider>();
    seatBox.SetSize({2.0f, 1.0f, 2.0f});
    GameObject& wheel = GameObject::Create("Wheel", &cart.transform());
    // Puts the sphere's centre at (18, 11, 45) in the world.
    wheel.transform().SetLocalPosition({3.0f, 1.0f, 0.0f});
    auto& wheelSphere = wheel.AddComponent<SphereCollider>();
    wheelSphere.SetRadius(1.0f);

    GameObject& zone = GameObject::Create("Zone");
    zone.transform().SetPosition({10.0f, 11.0f, 40.0f});
    auto& zoneBox = zone.AddComponent<BoxCollider>();
    zoneBox.SetSize({2.0f, 2.0f, 2.0f});
    // The zone fills y = 10 to 12 directly above the field, so a ray that stopped at triggers
    // would report it too early.
    zoneBox.SetTrigger(true);
    Physics::SyncTransforms();

    const float cos30 = std::cos(30.0f * Mathf::Deg2Rad);
    const Vector3 slant = Vector3(0.3f, -1.0f, 0.2f).normalized();
    // The slanted ray's origin is found by going back 150 m from this point, which makes the
    // expected distance known in advance. Locally the point is (6, 4), in the first cell on its
    // (x, y + 1) side, hence triangle 0.
    const Vector3 slantTarget{-9.0f, 10.0f, 34.0f};
    struct Case
    {
        const char* what;
        Vector3 origin;
        Vector3 direction;
        float maxDistance;
        Collider* expected; // null: no hit
        float distance;
        Vector3 normal;
        // -1 for boxes, spheres and misses, which have no triangle to report.
        int triangle;
    };
    // Expected values come from the geometry. The tilted box's centre is 5 m below the ray's
    // start, and its top face lies 1 / cos 30 = 1.155 m above that centre along the vertical, so
    // the distance is 3.845. The sphere is struck 0.6 m off its axis, where its surface is 0.8 m
    // above the centre at y = 11, so the ray from 13 travels 1.2 m.
    const Case cases[] = {
        {"field, toward the cell's (x, y + 1) corner",
         {-4.0f, 12.5f, 44.0f},
         Vector3::down,
         3.0f,
         &field,
         2.5f,
         Vector3::up,
         18},
        {"field, toward the cell's (x + 1, y) corner",
         {4.0f, 12.5f, 41.0f},
         Vector3::down,
         3.0f,
         &field,
         2.5f,
         Vector3::up,
         19},
        {"field through a trigger",
         {10.5f, 13.0f, 40.5f},
         Vector3::down,
         3.5f,
         &field,
         3.0f,
         Vector3::up,
         21},
        {"field too far", {-4.0f, 12.5f, 44.0f}, Vector3::down, 2.4f, nullptr, 0.0f, Vector3::zero, -1},
        {"field, long slanted ray in pieces", slantTarget - slant * 150.0f, slant, Mathf::Infinity, &field,
         150.0f, Vector3::up, 0},
        {"off the field", {-20.0f, 12.5f, 40.0f}, Vector3::down, 3.0f, nullptr, 0.0f, Vector3::zero, -1},
        {"tilted box, top face",
         {15.0f, 16.0f, 35.0f},
         Vector3::down,
         5.0f,
         &tiltedBox,
         5.0f - 1.0f / cos30,
         Vector3(-0.5f, cos30, 0.0f),
         -1},
        {"body's box child", {15.0f, 13.0f, 45.0f}, Vector3::down, 3.0f, &seatBox, 2.0f, Vector3::up, -1},
        {"body's sphere child, off its top",
         {18.6f, 13.0f, 45.0f},
         Vector3::down,
         3.0f,
         &wheelSphere,
         1.2f,
         Vector3(0.6f, 0.8f, 0.0f),
         -1},
    };
    for (const Case& c : cases)
    {
        RaycastHit hit;
        const bool found = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance);
        ASSERT_EQ(found, c.expected != nullptr) << c.what;
        // After a miss there is no hit to compare.
        if (!found)
            continue;
        EXPECT_EQ(hit.collider, c.expected) << c.what;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.what;
        // Built from the expected distance, not the reported one, so a wrong point cannot hide
        // behind an equally wrong distance.
        const Vector3 point = c.origin + c.direction.normalized() * c.distance;
        EXPECT_LT((hit.point - point).magnitude(), 1e-3f) << c.what;
        EXPECT_LT((hit.normal - c.normal).magnitude(), 1e-3f) << c.what; // GJK on the sphere
        EXPECT_NEAR(hit.normal.magnitude(), 1.0f, 1e-6f) << c.what;
        EXPECT_EQ(hit.triangleIndex, c.triangle) << c.what;
    }
}

TEST_F(TerrainTest, SphereQueriesMeetTheTerrain)
{
    auto data = std::make_shared<TerrainData>();
    data->SetHeightmapResolution(9);
    data->SetSize({80.0f, 10.0f, 80.0f});
    data->SetHeights(0, 0, std::vector<std::vector<float>>(9, std::vector<float>(9, 0.2f))); // flat at 2 m
    auto& collider = MakeTerrain(data, Vector3::zero).gameObject().AddComponent<TerrainCollider>(data);

    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(Vector3(33.0f, 10.0f, 47.0f), 0.5f, Vector3::down, hit));
    EXPECT_EQ(hit.collider, &collider);
    // The cast stops when the centre is one radius above the ground: 10 - 2.5 = 7.5. The reported
    // point is on the surface itself, not at the centre.
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);
    EXPECT_EQ(hit.normal, Vector3::up);

    std::array<Collider*, 4> buffer{};
    // The sphere's lowest point is at 1.9, just under the surface at 2. Raised to 2.6, its lowest
    // point is 2.1 and it no longer touches.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({33.0f, 2.4f, 47.0f}, 0.5f, buffer), 1);
    EXPECT_EQ(buffer[0], &collider);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({33.0f, 2.6f, 47.0f}, 0.5f, buffer), 0);
    // The centre is 1 m past the edge at z = 80, out of reach for a radius of 0.5.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({33.0f, 2.4f, 81.0f}, 0.5f, buffer), 0); // off the field
}

TEST_F(TerrainTest, ActiveTerrainsFollowEnableState)
{
    // The list is shared by all terrains, so the test relies on none being left over from an
    // earlier one.
    EXPECT_EQ(Terrain::activeTerrain(), nullptr);
    Terrain& first = MakeTerrain(MakeSmallData(), Vector3::zero);
    Terrain& second = MakeTerrain(MakeSmallData(), Vector3::zero);
    EXPECT_EQ(Terrain::activeTerrain(), &first);
    first.SetEnabled(false);
    EXPECT_EQ(Terrain::activeTerrain(), &second);
    first.SetEnabled(true);
    // Enabling again appends to the end instead of restoring the old place, so second stays the
    // active terrain.
    EXPECT_EQ(Terrain::activeTerrains(), (std::vector<Terrain*>{&second, &first}));
    // Deactivating the object must remove its terrain just as disabling the component does.
    second.gameObject().SetActive(false);
    EXPECT_EQ(Terrain::activeTerrains(), (std::vector<Terrain*>{&first}));
}

}
