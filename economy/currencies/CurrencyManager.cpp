/*
 * Builds the registry in two reads of each currency file: the first takes only the class name, the
 * second loads the file as that class. Lookups go through Loaded, which runs Init on first use. A
 * map answers by identifier while a separate list keeps the folder's order for All, so Init clears
 * and fills the two together.
 */
#include "economy/currencies/CurrencyManager.h"

#include <map>
#include <string>
#include <utility>

#include "economy/currencies/Currency.h"
#include "economy/currencies/RestorableCurrency.h"
#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/core/Statics.h"

namespace snowsling
{

namespace
{

/// Only the class a currency file declares; the registry reads it before it loads the file.
struct CurrencyAssetClass
{
    std::string className = "Currency";
};

void ReadAsset(const engine::JsonReader& reader, CurrencyAssetClass& asset)
{
    reader.Read("class", asset.className);
}

struct Registered
{
    // AtPath compares this with a normalised path, so it has to be stored in that same form.
    std::string path;
    std::shared_ptr<Currency> currency;
};

struct CurrencyRegistry
{
    bool loaded = false;
    // The transparent comparator lets TryGet search with a string_view without building a string.
    std::map<std::string, Registered, std::less<>> currencies;
    std::vector<std::string> order;
};

engine::ProcessState<CurrencyRegistry> g_registry;

std::shared_ptr<Currency> LoadAs(const std::string& className, const std::string& path)
{
    // A further currency class needs its own branch here, or its files load as plain Currency.
    if (className == "RestorableCurrency")
        return engine::Resources::Load<RestorableCurrency>(path);
    if (className != "Currency")
        engine::Debug::LogError("[CurrencyManager] " + path + ": unknown class \"" + className +
                                "\"; loaded as Currency");
    return engine::Resources::Load<Currency>(path);
}

CurrencyRegistry& Loaded()
{
    CurrencyRegistry& registry = *g_registry;
    if (!registry.loaded)
        CurrencyManager::Init();
    return registry;
}

}

bool CurrencyManager::TryGet(std::string_view id, std::shared_ptr<Currency>& currency)
{
    CurrencyRegistry& registry = Loaded();
    auto it = registry.currencies.find(id);
    if (it == registry.currencies.end())
    {
        currency.reset();
        return false;
    }
    currency = it->second.currency;
    return true;
}

std::shared_ptr<Currency> CurrencyManager::AtPath(std::string_view path)
{
    CurrencyRegistry& registry = Loaded();
    const std::optional<std::string> key = engine::Resources::NormalizePath(path);
    if (!key)
        return nullptr;
    // The map is keyed by identifier, so a path is found by a linear scan.
    for (const auto& [id, entry] : registry.currencies)
        if (entry.path == *key)
            return entry.currency;
    return nullptr;
}

void CurrencyManager::Init()
{
    CurrencyRegistry& registry = *g_registry;
    registry.currencies.clear();
    registry.order.clear();
    // Set before the files load, so that a lookup made meanwhile sees the registry as filled so
    // far instead of starting Init again.
    registry.loaded = true;
    for (const auto& [name, header] : engine::Resources::LoadAll<CurrencyAssetClass>(FOLDER))
    {
        const std::string path = std::string(FOLDER) + "/" + name;
        std::shared_ptr<Currency> currency = LoadAs(header->className, path);
        if (!currency)
            continue;
        if (currency->ID().empty())
        {
            engine::Debug::LogError("[CurrencyManager] " + path + " has no ID; it is left out");
            continue;
        }
        if (registry.currencies.contains(currency->ID()))
        {
            engine::Debug::LogError(
                "[CurrencyManager] " + path + ": the ID \"" + currency->ID() + "\" is taken by " +
                registry.currencies.find(currency->ID())->second.path + "; it is left out");
            continue;
        }
        currency->SetName(name);
        std::string id = currency->ID();
        // The list takes its copy first, because the emplace below moves `id` away.
        registry.order.push_back(id);
        registry.currencies.emplace(std::move(id), Registered{path, std::move(currency)});
    }
}

std::vector<std::shared_ptr<Currency>> CurrencyManager::All()
{
    CurrencyRegistry& registry = Loaded();
    std::vector<std::shared_ptr<Currency>> all;
    // Each identifier in the list has a map entry, so the result of find is used without a check.
    for (const std::string& id : registry.order)
        all.push_back(registry.currencies.find(id)->second.currency);
    return all;
}

}
