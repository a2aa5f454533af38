#include "economy/shop/SledsDatabase.h"

#include <memory>
#include <string>

#include "engine/core/Statics.h"

namespace snowsling
{

namespace
{

// Made on first use; the reset drops it (with its assets' handles), so the next use reads the
// folder again.
engine::ProcessState<std::unique_ptr<ItemCatalogue<SledData>>> g_catalogue;

}

ItemCatalogue<SledData>& SledsDatabase::Data()
{
    if (!*g_catalogue)
        *g_catalogue =
            std::make_unique<ItemCatalogue<SledData>>(std::string(SledsDatabase::FOLDER), CatalogueOrder::Id);
    return **g_catalogue;
}

int SledsDatabase::GetSelected()
{
    return Data().Selected(SledData::StoredSelected());
}

void SledsDatabase::GetCurrent(std::function<void(ShopItem&)> callback)
{
    Data().Current(GetSelected(), std::move(callback));
}

engine::Signal<ShopItem*>& SledsDatabase::OnSelected()
{
    return Data().OnSelected();
}

}
