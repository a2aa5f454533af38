#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "economy/shop/ItemCatalogue.h"
#include "economy/shop/SkinData.h"
#include "engine/core/Signal.h"

namespace snowsling
{

/// The skin catalogue: every SkinData asset of "Shop/Skins", built on first use and kept for the
/// process (reset with every static). Game thread only.
struct SkinsDatabase
{
    static constexpr std::string_view FOLDER = "Shop/Skins";

    /// The catalogue (items in display order, lookup by ID).
    static ItemCatalogue<SkinData>& Data();
    /// The stored selection when the catalogue holds it, else 0.
    static int GetSelected();
    /// Loads the template of the skin GetSelected() and hands it to `callback`.
    static void GetCurrent(std::function<void(ShopItem&)> callback);
    /// Raised with the template of any skin selected.
    static engine::Signal<ShopItem*>& OnSelected();
};

}
