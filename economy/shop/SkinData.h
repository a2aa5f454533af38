#pragma once

#include <string_view>

#include "economy/shop/StoredItemData.h"

namespace engine
{
class JsonReader;
}

namespace snowsling
{

struct SkinKeys
{
    static constexpr std::string_view OWNED_PREFIX = "skin_";
    static constexpr std::string_view SELECTED_KEY = "skin_selected";
    static constexpr int DEFAULT_SELECTED = 28;
};

/// A rider skin of the catalogue. Its template carries the rider's skin component, which the
/// economy knows as its ShopItem base (gameplay's Skin derives from it).
///
/// Stored: "skin_" + ID is 1 once owned; "skin_selected" is the selected skin's ID (28 on a
/// fresh install, which need not name a catalogue item: SkinsDatabase::GetSelected reads such a
/// value as 0).
class SkinData : public StoredItemData<SkinKeys>
{
public:
    bool IsSelected() override;
    /// Reports "skinEquipped" (old: the raw stored selection, new: ID), stores the selection,
    /// then raises OnSelected with the template (loading it first when needed).
    void Select() override;
};

void ReadAsset(const engine::JsonReader& reader, SkinData& asset);

}
