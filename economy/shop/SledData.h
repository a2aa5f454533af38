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

/// A car of the catalogue. Its template carries the car component, which the economy knows as
/// its ShopItem base (gameplay's Sled derives from it).
///
/// Stored: "sled_" + ID is 1 once owned; "sled_selected" is the selected car's ID (0 on a fresh
/// install). Selecting reports nothing to analytics: the car a run uses is its level's.
class SledData : public TypedItemData<ShopItem>
{
public:
    static constexpr int DEFAULT_SELECTED = 0;

    /// The stored "sled_selected" as it is (DEFAULT_SELECTED when none is stored).
    static int StoredSelected();
    /// "sled_" + id.
    static std::string OwnedKey(int id);

    bool IsPurchased() override;
    bool IsSelected() override;
    /// Stores the selection, then raises OnSelected with the template (loading it when needed).
    void Select() override;

protected:
    /// Marks the car owned and selects it.
    void OnPurchase() override;
};

void ReadAsset(const engine::JsonReader& reader, SledData& asset);

}
