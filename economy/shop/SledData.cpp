#include "economy/shop/SledData.h"

#include "economy/shop/SledsDatabase.h"
#include "foundation/storage/LocalStorage.h"

namespace snowsling
{

namespace
{

constexpr std::string_view SELECTED_KEY = "sled_selected";

}

int SledData::StoredSelected()
{
    return LocalStorage::GetInt(SELECTED_KEY, DEFAULT_SELECTED);
}

std::string SledData::OwnedKey(int id)
{
    return "sled_" + std::to_string(id);
}

bool SledData::IsPurchased()
{
    return LocalStorage::GetInt(OwnedKey(ID), 0) == 1;
}

bool SledData::IsSelected()
{
    return SledsDatabase::GetSelected() == ID;
}

void SledData::Select()
{
    LocalStorage::SetInt(SELECTED_KEY, ID);
    TypedItemData<ShopItem>::Select();
}

void SledData::OnPurchase()
{
    LocalStorage::SetInt(OwnedKey(ID), 1);
    Select();
}

void ReadAsset(const engine::JsonReader& reader, SledData& asset)
{
    ReadAsset(reader, static_cast<ItemData&>(asset));
}

}
