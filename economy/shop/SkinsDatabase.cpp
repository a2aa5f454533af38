#include "economy/shop/SkinsDatabase.h"

#include <memory>
#include <string>

#include "engine/core/Statics.h"

namespace snowsling
{

namespace
{

// Made on first use; the reset drops it (with its assets' handles), so the next use reads the
// folder again.
engine::ProcessState<std::unique_ptr<ItemCatalogue<SkinData>>> g_catalogue;

}

ItemCatalogue<SkinData>& SkinsDatabase::Data()
{
    if (!*g_catalogue)
        *g_catalogue = std::make_unique<ItemCatalogue<SkinData>>(std::string(SkinsDatabase::FOLDER),
                                                                 CatalogueOrder::NamePrefix);
    return **g_catalogue;
}

int SkinsDatabase::GetSelected()
{
    return Data().Selected(SkinData::StoredSelected());
}

void SkinsDatabase::GetCurrent(std::function<void(ShopItem&)> callback)
{
    Data().Current(GetSelected(), std::move(callback));
}

engine::Signal<ShopItem*>& SkinsDatabase::OnSelected()
{
    return Data().OnSelected();
}

}
