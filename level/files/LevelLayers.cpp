/*
 * Holds the layer table and the collision rules, and copies both into the engine.
 * RegisterLevelLayers asks Collide about each pair of layers, so a rule changed there reaches the
 * engine at the next registration.
 */
#include "level/files/LevelLayers.h"

#include <array>

#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"

namespace snowsling
{
namespace
{

// The size must match the rows: spare elements would be layer 0 with an empty name, which Find and
// RegisterLevelLayers would take as real entries.
constexpr std::array<LevelLayer, 15> kLayers{{
    {LevelLayers::Default, "Default"},
    {LevelLayers::TransparentFX, "TransparentFX"},
    {LevelLayers::IgnoreRaycast, "Ignore Raycast"},
    {LevelLayers::Player, "Player"},
    {LevelLayers::Water, "Water"},
    {LevelLayers::UI, "UI"},
    {LevelLayers::Ragdoll, "Ragdoll"},
    {LevelLayers::Ground, "Ground"},
    {LevelLayers::Obstacle, "Obstacle"},
    {LevelLayers::Prop, "Prop"},
    {LevelLayers::FractureChunk, "FractureChunk"},
    {LevelLayers::Soldier, "Soldier"},
    {LevelLayers::Projectile, "Projectile"},
    {LevelLayers::Pickup, "Pickup"},
    {LevelLayers::Trigger, "Trigger"},
}};

constexpr bool IsVolumeLayer(int layer)
{
    return layer == LevelLayers::Pickup || layer == LevelLayers::Trigger;
}

/// Volumes report only what they test for: the vehicle, the rider and the moving obstacles.
constexpr bool VolumeSees(int layer)
{
    return layer == LevelLayers::Player || layer == LevelLayers::Ragdoll || layer == LevelLayers::Obstacle;
}

}

std::span<const LevelLayer> LevelLayers::Table()
{
    return kLayers;
}

std::optional<int> LevelLayers::Find(std::string_view name)
{
    for (const LevelLayer& layer : kLayers)
        if (layer.name == name)
            return layer.number;
    return std::nullopt;
}

// The answer is the same with the arguments swapped. Unnamed layers within 0 to 31 follow the
// general rule: 20 meets 7, but not the volume layer 13.
bool LevelLayers::Collide(int layer1, int layer2)
{
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31)
        return false;
    // The rider rides on the vehicle without fighting it.
    if ((layer1 == Player && layer2 == Ragdoll) || (layer1 == Ragdoll && layer2 == Player))
        return false;
    if (layer1 == Projectile && layer2 == Projectile)
        return false;
    // Two volumes end here too: Pickup against Trigger gives false, since VolumeSees accepts
    // neither.
    if (IsVolumeLayer(layer1))
        return VolumeSees(layer2);
    if (IsVolumeLayer(layer2))
        return VolumeSees(layer1);
    return true;
}

void RegisterLevelLayers()
{
    for (const LevelLayer& layer : kLayers)
        engine::LayerMask::SetLayerName(layer.number, layer.name);
    // Starting b at a visits each unordered pair once, a layer with itself included: 528 calls.
    // The result is negated because the engine is told what to ignore.
    for (int a = 0; a < 32; ++a)
        for (int b = a; b < 32; ++b)
            engine::Physics::IgnoreLayerCollision(a, b, !LevelLayers::Collide(a, b));
}

}
