#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "economy/shop/ShopItem.h"
#include "engine/core/Debug.h"
#include "engine/core/Signal.h"

namespace snowsling
{

/// How a catalogue orders its items for display.
enum class CatalogueOrder
{
    /// By the decimal number that begins the asset's name ("3_Penguin" is 3).
    NamePrefix,
    /// By the item's ID.
    Id,
};

/// The shared core of the skins and sleds catalogues: every `Item` asset of one resource folder,
/// in display order, looked up by ID, with one OnSelected that forwards every item's selection.
/// Built on first use and kept for the process (the static databases hold one each).
///
/// A duplicate ID is refused with an error (the first in display order stays). An asset whose
/// name does not begin with a number, in a NamePrefix catalogue, is warned about and listed
/// after the numbered ones.
template <class Item>
class ItemCatalogue
{
public:
    ItemCatalogue(std::string folder, CatalogueOrder order) : _folder(std::move(folder)), _order(order) {}
    ItemCatalogue(const ItemCatalogue&) = delete;
    ItemCatalogue& operator=(const ItemCatalogue&) = delete;

    /// The items in display order (builds the catalogue first when needed).
    const std::vector<std::shared_ptr<Item>>& Items()
    {
        Build();
        return _items;
    }

    /// The item with this ID, or null.
    Item* Find(int id)
    {
        Build();
        auto found = _byId.find(id);
        return found == _byId.end() ? nullptr : found->second.get();
    }

    bool Contains(int id) { return Find(id) != nullptr; }

    /// `stored` when the catalogue holds it, else 0.
    int Selected(int stored) { return Contains(stored) ? stored : 0; }

    /// Hands the template of the item `id` to `callback` once it is loaded. An ID the
    /// catalogue does not hold logs an error and never calls back.
    void Current(int id, std::function<void(ShopItem&)> callback)
    {
        Item* item = Find(id);
        if (item == nullptr)
        {
            engine::Debug::LogError(_folder + ": no item " + std::to_string(id) +
                                    " to load (the catalogue holds " + std::to_string(_items.size()) +
                                    " items)");
            return;
        }
        item->GetTemplate(std::move(callback));
    }

    /// Raised with the template of any item selected.
    engine::Signal<ShopItem*>& OnSelected() { return _onSelected; }

private:
    struct Loaded
    {
        std::string name;
        std::shared_ptr<Item> item;
        bool numbered = false;
        long long number = 0;
    };

    /// Reads the folder once (ItemCatalogue.cpp, instantiated for the catalogues there are).
    void Build();

    std::string _folder;
    CatalogueOrder _order;
    bool _built = false;
    std::vector<std::shared_ptr<Item>> _items;
    std::unordered_map<int, std::shared_ptr<Item>> _byId;
    std::vector<engine::Connection> _forwarders;
    engine::Signal<ShopItem*> _onSelected;
};

}
