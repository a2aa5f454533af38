/*
 * Loads an item's template object on demand and handles its purchase. GetTemplate queues the
 * callback, then answers the queue if the object exists or makes sure a load is running;
 * LoadTemplate builds the object in a later frame and hands it to OnTemplateLoaded. A generation
 * number ties a load to the cache state it started from, so an object that arrives after
 * ClearCache is destroyed. Purchase checks ownership and balance before it spends, reports and
 * calls OnPurchase.
 */
#include "economy/shop/ItemData.h"

#include <utility>

#include "economy/currencies/Currency.h"
#include "economy/currencies/CurrencyManager.h"
#include "engine/assets/JsonReader.h"
#include "engine/async/Async.h"
#include "engine/async/Task.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/core/Templates.h"
#include "services/analytics/GameAnalyticsService.h"
#include "services/analytics/VirtualCurrencyTransactionAnalyticsData.h"

namespace snowsling
{

namespace
{

engine::ProcessState<engine::Ref<engine::GameObject>> g_templateHolder;

// The arguments are taken by value because the coroutine resumes after the caller's own may be
// gone.
engine::Task<> LoadTemplate(std::weak_ptr<ItemData> item, std::string templateName,
                            std::function<void(ItemData&, engine::GameObject*)> deliver)
{
    // Loads finish in a later frame, as the platform's asynchronous asset loads do.
    co_await engine::Async::NextFrame();
    std::shared_ptr<ItemData> owner = item.lock();
    if (!owner)
        co_return;
    engine::GameObject* object = nullptr;
    engine::Template original = engine::Templates::Get(templateName);
    // An unknown template name leaves the object null, which is still delivered so that the item
    // can clear its loading flag.
    if (original)
        object = &engine::Instantiate(original, &ShopTemplateHolder().transform());
    deliver(*owner, object);
}

}

engine::GameObject& ShopTemplateHolder()
{
    if (engine::GameObject* holder = g_templateHolder->TryGet())
        return *holder;
    auto& holder = engine::GameObject::Create("ShopTemplates");
    // Made inactive before anything is placed under it, so the components of templates
    // instantiated there do not start.
    holder.SetActive(false);
    engine::SceneManager::DontDestroyOnLoad(holder);
    *g_templateHolder = engine::Ref<engine::GameObject>(holder);
    return holder;
}

void ItemData::GetTemplate(TemplateCallback callback)
{
    _pending.push_back(std::move(callback));
    if (_templateObject.TryGet() != nullptr)
    {
        AnswerPending();
        return;
    }
    if (!_loading)
        StartLoad();
}

void ItemData::StartLoad()
{
    _loading = true;
    // A load begun at generation 0 that ends after one ClearCache finds generation 1 and is
    // discarded.
    const unsigned generation = _generation;
    LoadTemplate(weak_from_this(), Template, [generation](ItemData& item, engine::GameObject* object) {
        if (item._generation != generation)
        {
            // The cache was cleared while this load ran: its object is not wanted.
            if (object != nullptr)
                engine::Object::Destroy(object);
            return;
        }
        item.OnTemplateLoaded(object);
    }).Forget();
}

void ItemData::OnTemplateLoaded(engine::GameObject* result)
{
    _loading = false;
    if (result == nullptr)
    {
        // One text for every item: the pending callbacks wait for the next request's load.
        engine::Debug::LogError("ItemData: the item's template failed to load");
        return;
    }
    _templateObject = engine::Ref<engine::GameObject>(result);
    AnswerPending();
}

void ItemData::AnswerPending()
{
    engine::GameObject* object = _templateObject.TryGet();
    // Callbacks may ask again; they join a fresh list, answered by this loop's next turn.
    while (object != nullptr && !_pending.empty())
    {
        // The batch is moved out before it runs, so a callback that calls GetTemplate neither
        // changes the vector being iterated nor causes the same batch to be answered twice.
        std::vector<TemplateCallback> pending = std::exchange(_pending, {});
        for (TemplateCallback& callback : pending)
            callback(*object);
        // Looked up again because a callback may have destroyed the object or cleared the cache,
        // which ends the loop.
        object = _templateObject.TryGet();
    }
}

void ItemData::ClearCache()
{
    _templateObject = {};
    _pending.clear();
    // Lets the next request start a new load at once, even while an older one is still running.
    _loading = false;
    ++_generation;
}

engine::GameObject* ItemData::TemplateObject() const
{
    return _templateObject.TryGet();
}

bool ItemData::HaveEnoughtCurrency()
{
    return Currency != nullptr && Currency->Value() >= Price;
}

bool ItemData::Purchase()
{
    return Purchase("skin_purchase", "skin_purchase", "shop");
}

bool ItemData::Purchase(const std::string& buttonID, const std::string& buttonName,
                        const std::string& location)
{
    if (IsPurchased())
        return false;
    // Passing this check also means that Currency is not null, which the lines below rely on. A
    // balance equal to the price is enough.
    if (!HaveEnoughtCurrency())
        return false;
    Currency->SubValue(Price);
    VirtualCurrencyTransactionAnalyticsData data(buttonID, buttonName, location);
    data.AddTransaction(TransactionType::spend, Price, *Currency, "skin_purchase");
    GameAnalyticsService::Economy().VirtualCurrencyTransaction(data);
    OnPurchase();
    return true;
}

void ReadAsset(const engine::JsonReader& reader, ItemData& asset)
{
    // The cast selects the AssetWithIcon overload; without it this function would call itself.
    ReadAsset(reader, static_cast<AssetWithIcon&>(asset));
    reader.Read("Name", asset.Name);
    reader.Read("Description", asset.Description);
    reader.Read("ID", asset.ID);
    if (reader.Read("Price", asset.Price) && asset.Price < 0)
    {
        // A negative price would pay the player for buying; below 1 the item is free anyway.
        engine::Debug::LogWarning(reader.asset() + ": price " + std::to_string(asset.Price) +
                                  " is below 0; it is read as 0");
        asset.Price = 0;
    }
    reader.Read("Rarity", asset.Rarity);
    std::string currency;
    if (reader.Read("Currency", currency))
    {
        std::shared_ptr<Currency> found;
        if (CurrencyManager::TryGet(currency, found))
            asset.Currency = std::move(found);
        else
            reader.Member(reader.json().at("Currency"), "Currency").Warn("no currency has this identifier");
    }
    reader.Read("Template", asset.Template);
}

}
