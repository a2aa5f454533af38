/*
 * Tells whether a skin is the selected one, and reports and stores a new selection.
 */
#include "economy/shop/SkinData.h"

#include "economy/shop/SkinsDatabase.h"
#include "services/analytics/GameAnalyticsService.h"

namespace snowsling
{

bool SkinData::IsSelected()
{
    return SkinsDatabase::GetSelected() == ID;
}

void SkinData::Select()
{
    // Reported before StoreSelection, while StoredSelected() still gives the previous selection.
    GameAnalyticsService::Meta().TrackSkinEquipped(StoredSelected(), ID);
    StoreSelection();
    TypedItemData<ShopItem>::Select();
}

void ReadAsset(const engine::JsonReader& reader, SkinData& asset)
{
    ReadAsset(reader, static_cast<ItemData&>(asset));
}

}
