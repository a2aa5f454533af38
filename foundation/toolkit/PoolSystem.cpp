/*
 * Hands out pooled instances and takes them back, with one pool per template, made by InitPool or
 * by the first SpawnItem. A spawn takes an item from the template's holder and records it under
 * its object's instance id; Despawn uses that record to find the holder to return it to. Construct
 * has to run first, because without a resolver no pool is made.
 */
#include "foundation/toolkit/PoolSystem.h"

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/di/LifetimeScope.h"
#include "engine/di/ObjectResolver.h"
#include "foundation/toolkit/PoolConfig.h"

namespace snowsling
{

void PoolSystem::Construct(engine::IObjectResolver& resolver)
{
    _resolver = &resolver;
    auto* concrete = dynamic_cast<engine::ObjectResolver*>(&resolver);
    // The flag tells a resolver that never had a scope from one whose scope has gone: the weak
    // handle is null in both cases, but only the second makes Resolver() return null.
    _resolverHasScope = concrete != nullptr && concrete->Scope() != nullptr;
    _resolverScope = _resolverHasScope ? engine::Ref<engine::LifetimeScope>(concrete->Scope()) : nullptr;
}

engine::IObjectResolver* PoolSystem::Resolver() const
{
    if (_resolverHasScope && _resolverScope.TryGet() == nullptr)
        return nullptr;
    return _resolver;
}

void PoolSystem::InitPool(IPoolableItem& item)
{
    engine::GameObject& templateObject = item.Template();
    // The first call for a template fixes its configuration; later calls change nothing.
    if (_poolByTemplate.contains(templateObject.GetInstanceID()))
        return;

    engine::IObjectResolver* resolver = Resolver();
    if (resolver == nullptr)
    {
        engine::Debug::LogError("[PoolSystem] " + templateObject.name() +
                                ": no container to build instances with");
        return;
    }
    if (!item.Source())
    {
        engine::Debug::LogError("[PoolSystem] " + templateObject.name() +
                                ": the template has no source to build instances from");
        return;
    }
    PoolConfig config;
    if (const PoolConfig* own = item.PoolConfig())
        config = *own;
    else
        engine::Debug::LogError("[PoolSystem] " + templateObject.name() +
                                ": no pool configuration; using the defaults");

    // Built before it is stored: a refused configuration leaves no pool behind.
    auto holder = std::make_unique<Holder>(templateObject, item.Source(), *resolver, config, DefaultHolder());
    // The map owns the holder through a unique_ptr, so its address stays the same when the map
    // rehashes, and spawned records can point to it.
    _poolByTemplate.emplace(templateObject.GetInstanceID(), std::move(holder));
}

engine::GameObject* PoolSystem::SpawnItem(IPoolableItem& templateItem)
{
    const int key = templateItem.Template().GetInstanceID();
    auto found = _poolByTemplate.find(key);
    if (found == _poolByTemplate.end())
    {
        InitPool(templateItem);
        // InitPool reports a refusal only by leaving no entry, so the lookup is repeated.
        found = _poolByTemplate.find(key);
        if (found == _poolByTemplate.end())
            return nullptr;
    }
    // A pool whose container has gone builds nothing more (its inactive instances could still
    // be reused, but a scene without its scope is being torn down).
    if (Resolver() == nullptr)
    {
        engine::Debug::LogError("[PoolSystem] " + templateItem.Template().name() +
                                ": no container to build instances with");
        return nullptr;
    }

    Holder& holder = *found->second;
    IPoolableItem* item = holder.GetItem();
    if (item == nullptr)
        return nullptr;
    // Items reach the pool as interfaces, so this cast finds the component that leads to the
    // object and backs the weak handle to the item.
    auto& owner = dynamic_cast<engine::Component&>(*item);
    engine::GameObject& object = owner.gameObject();
    // Runs before the insertion, so the sweep sees only earlier records.
    PruneSpawned();
    _spawnedByPooledItem[object.GetInstanceID()] =
        Spawned{&holder, engine::Ref<engine::GameObject>(&object), engine::Ref<IPoolableItem>(owner, item)};
    return &object;
}

void PoolSystem::Despawn(engine::GameObject& instance)
{
    auto found = _spawnedByPooledItem.find(instance.GetInstanceID());
    if (found == _spawnedByPooledItem.end())
    {
        engine::Debug::LogWarning(
            "[PoolSystem] Despawn of an object that is not spawned by this pool system: " + instance.name());
        return;
    }
    // Copied because erasing invalidates the iterator. The record goes before Release runs the
    // despawn hook, so a nested Despawn of the same object finds nothing and only logs a warning.
    const Spawned spawned = found->second;
    _spawnedByPooledItem.erase(found);
    // The pooled component itself may have been destroyed while its object lives on.
    if (IPoolableItem* item = spawned.item.TryGet())
        spawned.holder->Release(*item);
}

void PoolSystem::PruneSpawned()
{
    if (_spawnedByPooledItem.size() < _pruneAt)
        return;
    std::erase_if(_spawnedByPooledItem,
                  [](const auto& entry) { return entry.second.object.TryGet() == nullptr; });
    // Doubling the survivors spaces out the full scans: 100 records left set the next sweep at
    // 200, while 10 left keep it at 64.
    _pruneAt = std::max<std::size_t>(64, _spawnedByPooledItem.size() * 2);
}

engine::GameObject& PoolSystem::CreateTemplateObject(const engine::Template& source,
                                                     engine::Transform* parent)
{
    engine::GameObject* root = nullptr;
    {
        // Switched off before the batch wakes anything, so the template never runs.
        engine::CreationBatch batch;
        root = &engine::Instantiate(source, parent);
        root->SetActive(false);
    }
    root->SetName(source.name());
    // InitPool refuses an item without a source, so each poolable component on the root is given
    // one here.
    for (IPoolableItem* item : root->GetComponents<IPoolableItem>())
        item->SetSource(source);
    return *root;
}

}
