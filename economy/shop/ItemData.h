#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/shop/RarityType.h"
#include "engine/core/Ref.h"
#include "foundation/storage/AssetWithIcon.h"

namespace engine
{
class GameObject;
class JsonReader;
}

namespace snowsling
{

class Currency;

/// One catalogue item of the shop (a rider skin, a car): what it is called, what it costs and
/// in which currency, and the template object it shows and puts on.
///
/// The template is loaded on first request, in a later frame: the template named by
/// TemplateName() (engine::Templates) is built once under a hidden, inactive holder kept across
/// scene loads, so its components never run; that copy is "the template object" every caller
/// gets, to read and to instantiate from. Requests made while a load is under way wait for it;
/// all get the same object. A load that fails (no such template) logs one error and keeps the
/// pending callbacks for the next request's load.
///
/// Ownership and selection live in stored preferences and are the derived catalogues' (SkinData,
/// SledData). Items are shared assets (held by a std::shared_ptr, as the resources give them):
/// a load delivers only to an item still alive. Game thread only.
class ItemData : public AssetWithIcon, public std::enable_shared_from_this<ItemData>
{
public:
    using TemplateCallback = std::function<void(engine::GameObject&)>;

    ItemData() = default;
    ~ItemData() override = default;
    ItemData(const ItemData&) = delete;
    ItemData& operator=(const ItemData&) = delete;

    /// Adds `callback` to the pending ones; when the template object is loaded, calls them all
    /// with it and forgets them; otherwise starts the load unless one is under way.
    virtual void GetTemplate(TemplateCallback callback);

    /// The balance of Currency() is at least Price() (false without a currency).
    bool HaveEnoughtCurrency();
    /// Purchase("skin_purchase", "skin_purchase", "shop"), for skins and sleds alike.
    bool Purchase();
    /// False when already owned or the balance is below the price (nothing spent or reported).
    /// Otherwise subtracts the price (not silent), reports the spend to the economy analytics,
    /// then runs OnPurchase(), which marks the item owned and selects it.
    bool Purchase(const std::string& buttonID, const std::string& buttonName, const std::string& location);

    virtual bool IsPurchased() = 0;
    virtual bool IsSelected() = 0;
    virtual void Select() = 0;

    /// Forgets the loaded template object, the pending callbacks and the under-way flag.
    virtual void ClearCache();

    /// The loaded template object, or null.
    engine::GameObject* TemplateObject() const;
    bool IsTemplateLoading() const { return _loading; }

    // Authored fields.
    std::string Name;
    std::string Description;
    int ID = 0;
    /// Below 1 the item is free (the shop shows it as owned).
    int Price = 0;
    RarityType Rarity = RarityType::Default;
    /// The currency that pays the price (by its identifier in the asset file).
    std::shared_ptr<snowsling::Currency> Currency;
    /// The template's name in engine::Templates; empty for none (its load fails).
    std::string Template;

protected:
    /// The load's end: `result` is the template object, or null on failure. Clears the
    /// under-way flag; on success keeps the object and answers the pending callbacks.
    virtual void OnTemplateLoaded(engine::GameObject* result);
    virtual void OnPurchase() = 0;

private:
    void StartLoad();
    void AnswerPending();

    engine::Ref<engine::GameObject> _templateObject;
    bool _loading = false;
    // Bumped by ClearCache, so a load started before it cannot deliver after it.
    unsigned _generation = 0;
    std::vector<TemplateCallback> _pending;
};

/// Reads the icon fields, then "Name", "Description", "ID", "Price" (a negative one is warned
/// about and read as 0), "Rarity" (its number),
/// "Currency" (a currency identifier, "_diamonds"; an unknown one is warned about and leaves
/// the item without a currency) and "Template" (a template name).
void ReadAsset(const engine::JsonReader& reader, ItemData& asset);

/// Where every catalogue's template objects live: an inactive root kept across scene loads.
/// Made on first use; gone with the process state.
engine::GameObject& ShopTemplateHolder();

}
