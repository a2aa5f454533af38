#include <gtest/gtest.h>

#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "level/files/LevelLayers.h"
#include "tests/support/game/GameTest.h"

namespace snowsling::tests
{
namespace
{

using LevelLayersTest = GameTest;

TEST_F(LevelLayersTest, RegisteringNamesTheLayersAndSetsTheMatrix)
{
    RegisterLevelLayers();
    RegisterLevelLayers();
    for (const LevelLayer& layer : LevelLayers::Table())
        EXPECT_EQ(engine::LayerMask::NameToLayer(layer.name), layer.number) << layer.name;
    for (int a = 0; a < 32; ++a)
        for (int b = 0; b < 32; ++b)
            EXPECT_EQ(!engine::Physics::GetIgnoreLayerCollision(a, b), LevelLayers::Collide(a, b))
                << a << "," << b;
}

}
}
