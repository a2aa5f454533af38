#pragma once

#include <string>
#include <string_view>

#include "economy/shop/ShopItem.h"
#include "economy/shop/TypedItemData.h"
#include "foundation/storage/LocalStorage.h"

namespace snowsling
{

/// What SkinData and SledData share: ownership stored as `Keys::OWNED_PREFIX` + ID (1 once
/// owned) and the selection stored under `Keys::SELECTED_KEY` (`Keys::DEFAULT_SELECTED` when none
/// is stored). A purchase marks the item owned, then selects it.
template <class Keys>
class StoredItemData : public TypedItemData<ShopItem>
{
public:
    static constexpr int DEFAULT_SELECTED = Keys::DEFAULT_SELECTED;

    /// The stored selection as it is (DEFAULT_SELECTED when none is stored); it need not name a
    /// catalogue item.
    static int StoredSelected() { return LocalStorage::GetInt(Keys::SELECTED_KEY, Keys::DEFAULT_SELECTED); }
    static std::string OwnedKey(int id) { return std::string(Keys::OWNED_PREFIX) + std::to_string(id); }

    bool IsPurchased() override { return LocalStorage::GetInt(OwnedKey(ID), 0) == 1; }

protected:
    void StoreSelection() { LocalStorage::SetInt(Keys::SELECTED_KEY, ID); }

    void OnPurchase() override
    {
        LocalStorage::SetInt(OwnedKey(ID), 1);
        Select();
    }
};

}
