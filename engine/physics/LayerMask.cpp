/*
 * Maps layer names to bit positions through one process-wide table of 32 slots, which the static
 * functions reach through Layers(); a slot that holds an empty string is unnamed.
 */
#include "engine/physics/LayerMask.h"

#include <array>

#include "engine/core/Debug.h"
#include "engine/core/Statics.h"

namespace engine
{

namespace
{

struct LayerNames
{
    std::array<std::string, 32> names;
    LayerNames()
    {
        names[0] = "Default";
        names[1] = "TransparentFX";
        names[2] = "Ignore Raycast";
        names[4] = "Water";
        names[5] = "UI";
    }
};

ProcessState<LayerNames> g_layers;

LayerNames& Layers()
{
    return *g_layers;
}

}

int LayerMask::NameToLayer(std::string_view layerName)
{
    // Unnamed slots such as 3 hold "", so without this test an empty name would match the first of
    // them.
    if (layerName.empty())
        return -1;
    const auto& names = Layers().names;
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        // With duplicate names the lowest index wins.
        if (names[i] == layerName)
            return static_cast<int>(i);
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer)
{
    if (layer < 0 || layer >= 32)
        return {};
    return Layers().names[static_cast<std::size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> layerNames)
{
    std::uint32_t mask = 0;
    for (std::string_view name : layerNames)
    {
        const int layer = NameToLayer(name);
        // Skips the -1 of an unknown name, which is no valid shift count. "Water" and "UI" give 16
        // | 32 = 48.
        if (layer >= 0)
            mask |= 1u << layer;
    }
    return static_cast<int>(mask);
}

void LayerMask::SetLayerName(int layer, std::string_view name)
{
    if (layer < 0 || layer >= 32)
    {
        Debug::LogError("LayerMask::SetLayerName: layer numbers must be between 0 and 31");
        return;
    }
    Layers().names[static_cast<std::size_t>(layer)] = std::string(name);
}

void LayerMask::ResetForTests()
{
    *g_layers = LayerNames{};
}

}
