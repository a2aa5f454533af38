#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace snowsling
{

/// One physics layer of the game: its number and the name level files and masks use.
struct LevelLayer
{
    int number = 0;
    std::string_view name;
};

/// The game's fixed table of physics layers and their collision matrix. Level files name
/// layers by name; code uses the numbers below. Applied to the engine once at start-up by
/// RegisterLevelLayers.
struct LevelLayers
{
    static constexpr int Default = 0;
    static constexpr int TransparentFX = 1;
    static constexpr int IgnoreRaycast = 2;
    static constexpr int Player = 3;
    static constexpr int Water = 4;
    static constexpr int UI = 5;
    static constexpr int Ragdoll = 6;
    /// Drivable level geometry besides the terrain: ramps, jump boxes, roads, bridges.
    static constexpr int Ground = 7;
    static constexpr int Obstacle = 8;
    static constexpr int Prop = 9;
    static constexpr int FractureChunk = 10;
    static constexpr int Soldier = 11;
    static constexpr int Projectile = 12;
    static constexpr int Pickup = 13;
    static constexpr int Trigger = 14;

    /// What the vehicle counts as ground when it probes for a stop or predicts a landing:
    /// layers 0 and 7, the mask 129.
    static constexpr int GroundMask = (1 << Default) | (1 << Ground);

    /// Every named layer, by number.
    static std::span<const LevelLayer> Table();
    /// The number of a named layer, or nullopt for a name the table does not hold.
    static std::optional<int> Find(std::string_view name);
    /// Whether the matrix lets the two layers collide (the table's answer, not the engine's).
    static bool Collide(int layer1, int layer2);
};

/// Names the table's layers in the engine and sets the whole collision matrix (every pair of
/// the 32 layers, so running it again, or after another set-up, gives the same matrix).
/// Called once by the composition at start-up, and by tests.
void RegisterLevelLayers();

}
