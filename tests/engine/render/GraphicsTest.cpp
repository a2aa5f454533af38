/*
 * Checks instanced draws, which are recorded as pending, become the draws of the last frame when a
 * frame runs, and are gone after the next one. DrawMeshInstanced returns how many draws it
 * recorded: one for a count within the limit, several when it has to split, and 0 when it refuses
 * the call or has nothing to draw. Pending draws are static, so the tests run a frame or check the
 * list between calls.
 */
#include "engine/render/Graphics.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Debug.h"
#include "tests/support/EngineTest.h"

namespace engine
{
namespace
{

class GraphicsInstancedTest : public tests::LoggedEngineTest
{
protected:
    /// Matrices whose translation x is their index, so a split can be checked for order.
    static std::vector<Matrix4x4> Row(int count)
    {
        std::vector<Matrix4x4> matrices;
        for (int i = 0; i < count; ++i)
            matrices.push_back(Matrix4x4::Translate({static_cast<float>(i), 0, 0}));
        return matrices;
    }

    std::shared_ptr<Mesh> coin = std::make_shared<Mesh>(Mesh::Box({1, 0.1f, 1}));
    // The mesh and material are shared pointers, and a recorded draw is expected to hold the same
    // two objects.
    std::shared_ptr<Material> gold = std::make_shared<Material>("Lit");
};

TEST_F(GraphicsInstancedTest, AnInstancedDrawLastsForTheFrameItWasRecordedIn)
{
    const std::vector<Matrix4x4> pile = Row(300);
    InstancedDrawSettings settings;
    settings.shadowCasting = ShadowCastingMode::Off;
    // Only the first 250 of the 300 matrices are asked for, which fits into one draw.
    EXPECT_EQ(Graphics::DrawMeshInstanced(coin, 0, gold, pile, 250, settings), 1);
    ASSERT_EQ(Graphics::pendingDraws().size(), 1u);
    EXPECT_TRUE(Graphics::drawsLastFrame().empty());

    Frames(1);
    ASSERT_EQ(Graphics::drawsLastFrame().size(), 1u);
    const InstancedDraw& draw = Graphics::drawsLastFrame()[0];
    EXPECT_EQ(draw.mesh, coin);
    EXPECT_EQ(draw.material, gold);
    ASSERT_EQ(draw.matrices.size(), 250u);
    // The last matrix kept is number 249, so the cut is at the count and not at the end of the
    // pile.
    EXPECT_EQ(draw.matrices[249], pile[249]);
    EXPECT_EQ(draw.settings.shadowCasting, ShadowCastingMode::Off);
    EXPECT_TRUE(Graphics::pendingDraws().empty());

    Frames(1); // not drawn again: nothing is left on screen
    EXPECT_TRUE(Graphics::drawsLastFrame().empty());
}

TEST_F(GraphicsInstancedTest, MoreThanTheLimitIsSplitInOrderWithOneWarning)
{
    const int limit = Graphics::kMaxInstancesPerDraw;
    // One pile serves all cases; the smaller counts use its first matrices.
    const std::vector<Matrix4x4> pile = Row(2 * limit + 7);
    struct Case
    {
        int count;
        std::vector<std::size_t> sizes;
    };
    // The sizes are written for a limit of 5000, where 2 * 5000 + 7 splits into 5000, 5000 and 7.
    // A different limit needs new sizes here.
    const Case cases[] = {
        {limit, {5000}},
        {limit + 1, {5000, 1}},
        {2 * limit + 7, {5000, 5000, 7}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(Graphics::DrawMeshInstanced(coin, 0, gold, pile, c.count),
                  static_cast<int>(c.sizes.size()));
        Frames(1);
        const auto draws = Graphics::drawsLastFrame();
        ASSERT_EQ(draws.size(), c.sizes.size());
        // The x expected on the first matrix of each draw: 0, then 5000, then 10000. A float holds
        // these whole numbers exactly, so an exact comparison works.
        float nextX = 0.0f;
        for (std::size_t i = 0; i < draws.size(); ++i)
        {
            ASSERT_EQ(draws[i].matrices.size(), c.sizes[i]);
            EXPECT_EQ(draws[i].matrices.front().MultiplyPoint3x4(Vector3::zero).x, nextX);
            nextX += static_cast<float>(c.sizes[i]);
        }
    }
    // Two of the cases go over the limit, yet the warning comes once, so a large pile drawn every
    // frame does not flood the log.
    EXPECT_EQ(log->Count(LogType::Warning), 1u);
}

TEST_F(GraphicsInstancedTest, BadDrawsAreRefusedWithAnError)
{
    const std::vector<Matrix4x4> pile = Row(10);
    struct Case
    {
        const char* what;
        std::shared_ptr<Mesh> mesh;
        int subMesh;
        std::shared_ptr<Material> material;
        int count;
        bool error;
    };
    // The mesh has one submesh, so index 1 is already outside. A count of 0 is valid: it records
    // nothing and logs no error.
    const Case cases[] = {
        {"no mesh", nullptr, 0, gold, 10, true},
        {"no material", coin, 0, nullptr, 10, true},
        {"submesh outside the mesh", coin, 1, gold, 10, true},
        {"more than the matrices given", coin, 0, gold, 11, true},
        {"negative count", coin, 0, gold, -1, true},
        {"nothing to draw", coin, 0, gold, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case must count only its own errors.
        log->Clear();
        EXPECT_EQ(Graphics::DrawMeshInstanced(c.mesh, c.subMesh, c.material, pile, c.count), 0);
        EXPECT_EQ(log->Count(LogType::Error), c.error ? 1u : 0u);
        EXPECT_TRUE(Graphics::pendingDraws().empty());
    }
}

}
}
