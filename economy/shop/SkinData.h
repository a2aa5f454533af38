#pragma once

#include <string>

#include "economy/shop/ShopItem.h"
#include "economy/shop/TypedItemData.h"

namespace engine
{
class JsonReader;
}

namespace snowsling
{

/// A rider skin of the catalogue. Its template carries the rider's skin component, which the
/// economy knows as its ShopItem base (gameplay's Skin derives from it).
///
/// Stored: "skin_" + ID is 1 once owned; "skin_selected" is the selected skin's ID (28 on a
/// fresh install, which need not name a catalogue item: SkinsDatabase::GetSelected reads such a
/// value as 0).
class SkinData : public TypedItemData<ShopItem>
{
public:
    static constexpr int DEFAULT_SELECTED = 28;

    /// The stored "skin_selected" as it is (DEFAULT_SELECTED when none is stored).
    static int StoredSelected();
    /// "skin_" + id.
    static std::string OwnedKey(int id);

    bool IsPurchased() override;
    bool IsSelected() override;
    /// Reports "skinEquipped" (old: the raw stored selection, new: ID), stores the selection,
    /// then raises OnSelected with the template (loading it first when needed).
    void Select() override;

protected:
    /// Marks the skin owned and selects it.
    void OnPurchase() override;
};

void ReadAsset(const engine::JsonReader& reader, SkinData& asset);

}
