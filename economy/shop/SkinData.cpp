#include "economy/shop/SkinData.h"

#include "economy/shop/SkinsDatabase.h"
#include "foundation/storage/LocalStorage.h"
#include "services/analytics/GameAnalyticsService.h"

namespace snowsling
{

namespace
{

constexpr std::string_view SELECTED_KEY = "skin_selected";

}

int SkinData::StoredSelected()
{
    return LocalStorage::GetInt(SELECTED_KEY, DEFAULT_SELECTED);
}

std::string SkinData::OwnedKey(int id)
{
    return "skin_" + std::to_string(id);
}

bool SkinData::IsPurchased()
{
    return LocalStorage::GetInt(OwnedKey(ID), 0) == 1;
}

bool SkinData::IsSelected()
{
    return SkinsDatabase::GetSelected() == ID;
}

void SkinData::Select()
{
    GameAnalyticsService::Meta().TrackSkinEquipped(StoredSelected(), ID);
    LocalStorage::SetInt(SELECTED_KEY, ID);
    TypedItemData<ShopItem>::Select();
}

void SkinData::OnPurchase()
{
    LocalStorage::SetInt(OwnedKey(ID), 1);
    Select();
}

void ReadAsset(const engine::JsonReader& reader, SkinData& asset)
{
    ReadAsset(reader, static_cast<ItemData&>(asset));
}

}
