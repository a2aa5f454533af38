/*
 * Checks how a level turns a distance into a mini mission index, and where its slingshot stands
 * when no point was set.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "gameplay/levels/LevelController.h"
#include "tests/support/game/GameTest.h"

namespace snowsling::tests
{
namespace
{

using LevelControllerTest = GameTest;

TEST_F(LevelControllerTest, MiniMissionIndexIsThePositionOfTheFirstCheckpointAhead)
{
    struct Case
    {
        std::vector<float> checkpoints;
        float distance;
        int expected;
    };
    // The index is one more than the number of checkpoints reached, capped at their count. At 100
    // the first is already reached, which gives 2; at 300 all three are, and the cap keeps 3.
    // Without checkpoints it is 0 at any distance.
    const Case cases[] = {
        {{}, 0.0f, 0},
        {{}, 500.0f, 0},
        {{100, 200, 300}, 0.0f, 1},
        {{100, 200, 300}, 100.0f, 2},
        {{100, 200, 300}, 250.0f, 3},
        {{100, 200, 300}, 300.0f, 3},
        {{100, 200, 300}, 1e6f, 3},
    };
    auto& object = engine::GameObject::Create("Level");
    auto& level = object.AddComponent<LevelController>();
    for (const Case& c : cases)
    {
        // One level serves all cases, so each call has to replace the former list.
        level.SetCheckpoints(c.checkpoints);
        EXPECT_EQ(level.GetMiniMissionIndex(c.distance), c.expected) << "distance " << c.distance;
    }
}

TEST_F(LevelControllerTest, WithoutASlingshotPointTheSlingshotStandsAtTheOrigin)
{
    auto& object = engine::GameObject::Create("Level");
    auto& level = object.AddComponent<LevelController>();
    EXPECT_EQ(level.SlingshotPosition(), engine::Vector3::zero);
}

}
}
