#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine
{

/// A set of layers as a 32-bit mask (bit n = layer n). Converts to and from int, so a mask
/// reads like the plain integer the queries take.
///
/// Layer names are process-wide: layers 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast",
/// 4 "Water" and 5 "UI" are built in; content names the others with SetLayerName.
struct LayerMask
{
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int mask) : value(mask) {}
    constexpr operator int() const { return value; }

    /// The layer index of a name, or -1 when no layer has that name.
    static int NameToLayer(std::string_view layerName);
    /// The name of a layer, or "" for an unnamed layer or an index outside 0..31.
    static std::string LayerToName(int layer);
    /// The mask of the named layers; unknown names are skipped.
    static int GetMask(std::initializer_list<std::string_view> layerNames);
    template <typename... Names>
    static int GetMask(const Names&... layerNames)
    {
        return GetMask({std::string_view(layerNames)...});
    }
    /// Names a layer (content set-up). An index outside 0..31 logs an error.
    static void SetLayerName(int layer, std::string_view name);

    static void ResetForTests();
};

}
