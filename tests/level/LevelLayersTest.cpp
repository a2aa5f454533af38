/*
 * Checks the layer table that RegisterLevelLayers sets up, once for names and once for the
 * collision matrix. Each fact is asked of LevelLayers and of the engine, so the two cannot drift
 * apart unnoticed.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "level/files/LevelLayers.h"
#include "tests/support/game/GameTest.h"

namespace snowsling::tests
{
namespace
{

using LevelLayersTest = GameTest;

// The numbers are fixed: a layer that changes its number would change the masks built from it.
TEST_F(LevelLayersTest, NamesAreTheEnginesAndTheGamesFixedNumbers)
{
    RegisterLevelLayers();
    const std::pair<int, std::string> named[] = {
        {0, "Default"},     {1, "TransparentFX"},  {2, "Ignore Raycast"},
        {3, "Player"},      {4, "Water"},          {5, "UI"},
        {6, "Ragdoll"},     {7, "Ground"},         {8, "Obstacle"},
        {9, "Prop"},        {10, "FractureChunk"}, {11, "Soldier"},
        {12, "Projectile"}, {13, "Pickup"},        {14, "Trigger"},
    };
    for (const auto& [number, name] : named)
    {
        EXPECT_EQ(engine::LayerMask::NameToLayer(name), number) << name;
        EXPECT_EQ(LevelLayers::Find(name), number) << name;
    }
    EXPECT_EQ(LevelLayers::Find("Grund"), std::nullopt);
    // The vehicle's ground probes and landing predictions use the mask 129: the terrain and
    // the drivable geometry on it.
    EXPECT_EQ(LevelLayers::GroundMask, 129);
    // Default is bit 0 and Ground is bit 7: 1 + 128 = 129.
    EXPECT_EQ(engine::LayerMask::GetMask("Default", "Ground"), 129);
}

// Each pair is asked in both orders, so a rule entered for one order alone fails. Layers 20 and 21
// have no name here and stand for the default, which is to collide.
TEST_F(LevelLayersTest, TheMatrixLetsVolumesSeeOnlyWhatTheyTestFor)
{
    struct Case
    {
        int a;
        int b;
        bool collide;
    };
    using L = LevelLayers;
    const Case cases[] = {
        {L::Player, L::Default, true},         {L::Player, L::Ground, true},
        {L::Player, L::Obstacle, true},        {L::Player, L::Ragdoll, false},
        {L::Ragdoll, L::Ground, true},         {L::Pickup, L::Player, true},
        {L::Pickup, L::Default, false},        {L::Pickup, L::Pickup, false},
        {L::Trigger, L::Obstacle, true},       {L::Trigger, L::Ragdoll, true},
        {L::Trigger, L::Prop, false},          {L::Trigger, L::Pickup, false},
        {L::Projectile, L::Projectile, false}, {L::Projectile, L::Soldier, true},
        {L::FractureChunk, L::Ground, true},   {20, 21, true},
    };
    RegisterLevelLayers();
    RegisterLevelLayers(); // idempotent
    for (const Case& c : cases)
    {
        EXPECT_EQ(LevelLayers::Collide(c.a, c.b), c.collide) << c.a << "-" << c.b;
        EXPECT_EQ(LevelLayers::Collide(c.b, c.a), c.collide) << c.b << "-" << c.a;
        // The engine stores pairs to ignore, hence the negation.
        EXPECT_EQ(engine::Physics::GetIgnoreLayerCollision(c.a, c.b), !c.collide) << c.a << "-" << c.b;
    }
}

}
}
