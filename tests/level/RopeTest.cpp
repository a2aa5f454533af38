/*
 * Tests the rope from its formula up to its mesh: first the resting point of the middle, then a
 * live Rope between two transforms that settles, sleeps, wakes and redraws. The rope tests run
 * frames and count OnPointsChanged to tell a redraw from a quiet frame. They also read the
 * renderer's buffers, which must keep their place across redraws of the same size and be released
 * when the rope is disabled.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "level/ropes/Rope.h"
#include "level/ropes/RopeData.h"
#include "level/ropes/RopePhysics.h"
#include "level/ropes/RopeRenderer.h"
#include "tests/support/MathAssertions.h"
#include "tests/support/game/GameTest.h"

namespace snowsling::tests
{
namespace
{

// The sag is slack / (1 + 0.323 * ln(weight)). At weight 1 the logarithm is 0 and the sag is the
// full 5. At weight 15 it is 5 / 1.875, about 2.67. The position along the rope moves x and leaves
// the sag alone.
TEST(RopePhysicsTest, TheTargetHangsBelowTheLineByTheSlackOverTheWeightFactor)
{
    struct Case
    {
        const char* name;
        float endX;
        float weight;
        float position;
        engine::Vector3 expected;
    };
    // Rest length less the distance between the ends. For ends 20 apart this would be -5, and the
    // taut case shows that it counts as no sag.
    const float slack = 15.0f - 10.0f;
    const Case cases[] = {
        // Ends 20 apart with a rest length of 15: taut, on the straight line.
        {"taut", 20.0f, 1.0f, 0.5f, {10.0f, 0.0f, 0.0f}},
        {"weight 1: the sag is the slack", 10.0f, 1.0f, 0.5f, {5.0f, -slack, 0.0f}},
        {"weight 15", 10.0f, 15.0f, 0.5f, {5.0f, -slack / (1.0f + 0.323f * std::log(15.0f)), 0.0f}},
        {"a quarter along", 10.0f, 1.0f, 0.25f, {2.5f, -slack, 0.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RopeData data;
        data.MidPointWeight = c.weight;
        data.MidPointPosition = c.position;
        const engine::Vector3 target = RopePhysics::CalculateTargetMidPoint({0, 0, 0}, {c.endX, 0, 0}, data);
        EXPECT_NEAR(target.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(target.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(target.z, c.expected.z, 1e-5f);
    }
}

/// A rope of the default settings (15 line points, 8 radial divisions, length 15) between two
/// points 10 apart, counting its redraws.
class RopeTest : public GameTest
{
protected:
    // The object stays inactive until both ends are set, so the rope is first enabled with a
    // complete pair of points.
    void SetUp() override
    {
        GameTest::SetUp();
        start = &engine::GameObject::Create("Start").transform();
        end = &engine::GameObject::Create("End").transform();
        end->SetPosition({10.0f, 0.0f, 0.0f});
        auto& object = engine::GameObject::Create("Rope");
        object.SetActive(false);
        rope = &object.AddComponent<Rope>();
        rope->SetStartPoint(start, false);
        rope->SetEndPoint(end, false);
        object.SetActive(true);
        redraws = rope->OnPointsChanged.Connect([this] { ++redrawCount; });
    }

    /// Runs frames until the rope sleeps; false when it does not within 10 s.
    bool SettleToSleep()
    {
        for (int i = 0; i < 600 && !rope->IsSleeping(); ++i)
            Frames(1);
        return rope->IsSleeping();
    }

    engine::Transform* start = nullptr;
    engine::Transform* end = nullptr;
    Rope* rope = nullptr;
    // Tests compare this with an earlier reading, since the number of redraws before the rope
    // settles is not fixed.
    int redrawCount = 0;
    engine::Connection redraws;
};

TEST_F(RopeTest, APushedRopeComesToRestSleepsWithoutRedrawingAndWakesOnAOneMillimetreMove)
{
    // Pushes the middle sideways for ten frames, then lets go, so the rope has a real distance to
    // swing back.
    rope->SetOtherPhysicsFactors({0.0f, 0.0f, -1.0f});
    Frames(10);
    rope->SetOtherPhysicsFactors(engine::Vector3::zero);
    ASSERT_TRUE(SettleToSleep());
    // At rest on its target.
    const engine::Vector3 target =
        RopePhysics::CalculateTargetMidPoint(start->position(), end->position(), rope->GetCurrentData());
    // Sleep may begin within a thousandth of a unit of the target, not exactly on it.
    EXPECT_LE((rope->Physics().CurrentValue - target).magnitude(), 0.001f);

    const int asleep = redrawCount;
    Frames(30);
    EXPECT_EQ(redrawCount, asleep);

    // A thousandth of a unit is enough to wake the rope, and the move has to show as one redraw in
    // the very next frame.
    end->SetPosition({10.001f, 0.0f, 0.0f});
    Frames(1);
    EXPECT_FALSE(rope->IsSleeping());
    EXPECT_EQ(redrawCount, asleep + 1);
    EXPECT_TRUE(SettleToSleep());
}

// The counts follow from L line points and R radial divisions: (L + 1)(R + 1) + 2(R + 2) vertices
// and 6LR + 6R indices. For L 15 and R 8 that is 144 + 20 = 164 and 720 + 48 = 768.
TEST_F(RopeTest, TheTubeHasRingsAndTwoCapsWithIndicesInsideTheVertices)
{
    struct Case
    {
        int linePoints;
        int radialDivisions;
        int vertices;
        int indices;
    };
    // Run in order, the first on fresh buffers: L 1, R 2 and then L 3, R 1 share the mesh's sizes
    // but not the curve's sample count.
    const Case cases[] = {{1, 2, 14, 24}, {3, 1, 14, 24}, {15, 8, 164, 768}, {1, 3, 18, 36}, {4, 6, 51, 180}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "L " << c.linePoints << ", R " << c.radialDivisions);
        // Written straight to the fields, so the rope has to notice the new sizes by itself in the
        // next frame.
        rope->_linePoints = c.linePoints;
        rope->_radialDivision = c.radialDivisions;
        Frames(1);
        const engine::Mesh& mesh = *rope->Renderer().mesh();
        EXPECT_EQ(mesh.vertexCount(), c.vertices);
        EXPECT_EQ(mesh.uv().size(), static_cast<std::size_t>(c.vertices));
        ASSERT_EQ(mesh.triangles().size(), static_cast<std::size_t>(c.indices));
        for (int index : mesh.triangles())
            ASSERT_TRUE(index >= 0 && index < c.vertices) << index;
        EXPECT_EQ(mesh.name(), RopeRenderer::kMeshName);
        EXPECT_TRUE(mesh.isDynamic());
    }
}

TEST_F(RopeTest, AWidthChangeWakesTheRopeAndRedrawsIntoTheSameBuffers)
{
    ASSERT_TRUE(SettleToSleep());
    const RopeRenderer& renderer = rope->Renderer();
    // Equal addresses after the redraw show that the buffers were refilled and not allocated
    // again.
    const auto* vertices = renderer.vertices().data();
    const auto* uvs = renderer.uvs().data();
    const auto* triangles = renderer.triangles().data();
    // The first ring's first vertex lies one radius from the rope's start.
    EXPECT_NEAR((renderer.vertices()[0] - start->position()).magnitude(), 0.1f, 1e-5f);

    const int asleep = redrawCount;
    rope->SetWidth(0.2f);
    Frames(1);
    EXPECT_EQ(redrawCount, asleep + 1);
    EXPECT_EQ(renderer.vertices().data(), vertices);
    EXPECT_EQ(renderer.uvs().data(), uvs);
    EXPECT_EQ(renderer.triangles().data(), triangles);
    // The width acts as the tube's radius: after SetWidth(0.2) the vertex lies 0.2 from the start,
    // not 0.1.
    EXPECT_NEAR((renderer.vertices()[0] - start->position()).magnitude(), 0.2f, 1e-5f);
}

// Losing an end empties the mesh but keeps it, while disabling the object drops the mesh and its
// buffers at once, without a frame in between. Enabling it again builds both anew.
TEST_F(RopeTest, ARopeWithoutBothEndsOrDisabledHoldsNoMesh)
{
    Frames(1);
    ASSERT_GT(rope->Renderer().mesh()->vertexCount(), 0);
    engine::Object::Destroy(end->gameObject());
    // Destroyed objects are still there in the frame of the call, so the rope is given a second
    // frame to see that its end is gone.
    Frames(2);
    EXPECT_EQ(rope->Renderer().mesh()->vertexCount(), 0);

    rope->SetEndPoint(&engine::GameObject::Create("End2").transform(), true);
    rope->gameObject().SetActive(false);
    EXPECT_EQ(rope->Renderer().mesh(), nullptr);
    EXPECT_TRUE(rope->Renderer().vertices().empty());
    rope->gameObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(rope->Renderer().mesh()->vertexCount(), RopeRenderer::VertexCount(15, 8));
}

}
}
