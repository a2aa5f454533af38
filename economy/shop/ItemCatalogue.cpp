/*
 * Fills a catalogue with the items of one resource folder. Build loads and sorts them, then walks
 * the sorted list to fill the display list and the ID lookup and to connect the items' selection
 * signals to the shared one. Because sorting comes first, display order decides which of two items
 * with the same ID is kept.
 */
#include "economy/shop/ItemCatalogue.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "economy/shop/SkinData.h"
#include "economy/shop/SledData.h"
#include "engine/assets/Resources.h"

namespace snowsling
{

template <class Item>
void ItemCatalogue<Item>::Build()
{
    if (_built)
        return;
    // Set before loading, so a later call returns at once even if the folder gave no items.
    _built = true;
    std::vector<Loaded> loaded;
    for (auto& [name, item] : engine::Resources::LoadAll<Item>(_folder))
    {
        Loaded entry{name, item};
        const std::string_view prefix = std::string_view(name).substr(0, name.find('_'));
        const auto parsed = std::from_chars(prefix.data(), prefix.data() + prefix.size(), entry.number);
        // The whole prefix must parse as a number: "3_Penguin" gives 3, while "3b_Penguin" stops
        // at the b and counts as unnumbered.
        entry.numbered =
            parsed.ec == std::errc{} && parsed.ptr == prefix.data() + prefix.size() && !prefix.empty();
        if (_order == CatalogueOrder::NamePrefix && !entry.numbered)
            engine::Debug::LogWarning(_folder + "/" + name +
                                      ": the name does not begin with a number and '_'; listed last");
        loaded.push_back(std::move(entry));
    }
    if (_order == CatalogueOrder::NamePrefix)
        std::stable_sort(loaded.begin(), loaded.end(), [](const Loaded& a, const Loaded& b) {
            if (a.numbered != b.numbered)
                return a.numbered;
            // Equal numbers keep the order in which LoadAll gave them, as the sort is stable.
            return a.number < b.number;
        });
    else
        std::stable_sort(loaded.begin(), loaded.end(),
                         [](const Loaded& a, const Loaded& b) { return a.item->ID < b.item->ID; });
    for (Loaded& entry : loaded)
    {
        if (_byId.contains(entry.item->ID))
        {
            engine::Debug::LogError(_folder + "/" + entry.name + ": ID " + std::to_string(entry.item->ID) +
                                    " is taken by another item; this one is left out");
            continue;
        }
        _byId.emplace(entry.item->ID, entry.item);
        _items.push_back(entry.item);
        _forwarders.push_back(
            entry.item->OnSelected().Connect([this](ShopItem* selected) { _onSelected.Invoke(selected); }));
    }
}

// Build is defined in this source file, so an item type needs an instantiation here to link.
template class ItemCatalogue<SkinData>;
template class ItemCatalogue<SledData>;

}
