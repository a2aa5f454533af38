#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "economy/shop/ItemCatalogue.h"
#include "economy/shop/SledData.h"
#include "engine/core/Signal.h"

namespace snowsling
{

/// The sled catalogue: every SledData asset of "Shop/Cars", built on first use and kept for the
/// process (reset with every static). Game thread only.
struct SledsDatabase
{
    static constexpr std::string_view FOLDER = "Shop/Cars";

    /// The catalogue (items in display order, lookup by ID).
    static ItemCatalogue<SledData>& Data();
    /// The stored selection when the catalogue holds it, else 0.
    static int GetSelected();
    /// Loads the template of the sled GetSelected() and hands it to `callback`.
    static void GetCurrent(std::function<void(ShopItem&)> callback);
    /// Raised with the template of any sled selected.
    static engine::Signal<ShopItem*>& OnSelected();
};

}
