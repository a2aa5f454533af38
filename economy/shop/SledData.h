#pragma once

#include <string_view>

#include "economy/shop/StoredItemData.h"

namespace engine
{
class JsonReader;
}

namespace snowsling
{

struct SledKeys
{
    static constexpr std::string_view OWNED_PREFIX = "sled_";
    static constexpr std::string_view SELECTED_KEY = "sled_selected";
    static constexpr int DEFAULT_SELECTED = 0;
};

/// A car of the catalogue. Its template carries the car component, which the economy knows as
/// its ShopItem base (gameplay's Sled derives from it).
///
/// Stored: "sled_" + ID is 1 once owned; "sled_selected" is the selected car's ID (0 on a fresh
/// install). Selecting reports nothing to analytics: the car a run uses is its level's.
class SledData : public StoredItemData<SledKeys>
{
public:
    bool IsSelected() override;
    /// Stores the selection, then raises OnSelected with the template (loading it when needed).
    void Select() override;
};

void ReadAsset(const engine::JsonReader& reader, SledData& asset);

}
