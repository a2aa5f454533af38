/*
 * Selecting writes the sled's ID before the typed base raises OnSelected, so handlers already read
 * the new selection from storage.
 */
#include "economy/shop/SledData.h"

#include "economy/shop/SledsDatabase.h"

namespace snowsling
{

bool SledData::IsSelected()
{
    return SledsDatabase::GetSelected() == ID;
}

void SledData::Select()
{
    StoreSelection();
    TypedItemData<ShopItem>::Select();
}

void ReadAsset(const engine::JsonReader& reader, SledData& asset)
{
    ReadAsset(reader, static_cast<ItemData&>(asset));
}

}
