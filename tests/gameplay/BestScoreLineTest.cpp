/*
 * Checks that the best-score line is laid as evenly spaced points across the ground at the given
 * z, and keeps its old points when no ground lies below.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/LineRenderer.h"
#include "gameplay/flow/BestScoreLine.h"
#include "tests/support/game/GameTest.h"

namespace snowsling::tests
{
namespace
{

using BestScoreLineTest = GameTest;

TEST_F(BestScoreLineTest, TheLineSpansTheWidthOnTheGroundAndStaysWhereItWasOverNothing)
{
    auto& ground = engine::GameObject::Create("Ground");
    // The box covers z 40 to 60, so the update at 50 finds ground and the one at 90 misses it.
    ground.transform().SetPosition({0.0f, -1.0f, 50.0f});
    ground.AddComponent<engine::BoxCollider>().SetSize({400.0f, 2.0f, 20.0f}); // top at y = 0
    auto& object = engine::GameObject::Create("BestScoreLine");
    auto& line = object.AddComponent<engine::LineRenderer>();
    auto& bestScoreLine = object.AddComponent<BestScoreLine>();

    bestScoreLine.UpdateLine({5.0f, 0.2f, 50.0f});

    ASSERT_EQ(line.positionCount(), 129); // 0.5 points a unit over 256 units, ends included
    EXPECT_EQ(line.GetPosition(0), engine::Vector3(-128.0f, 0.0f, 50.0f));
    // Point i lies at x = -128 + 2i, whatever x was passed in; y is the ground's top, not the
    // given 0.2.
    EXPECT_EQ(line.GetPosition(1), engine::Vector3(-126.0f, 0.0f, 50.0f));
    EXPECT_EQ(line.GetPosition(128), engine::Vector3(128.0f, 0.0f, 50.0f));

    bestScoreLine.UpdateLine({5.0f, 0.2f, 90.0f}); // no ground below
    EXPECT_EQ(line.GetPosition(0).z, 50.0f);
}

}
}
