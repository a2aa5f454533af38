#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Templates.h"
#include "engine/di/Injectable.h"
#include "engine/di/InterfaceList.h"
#include "foundation/toolkit/IPoolSystem.h"
#include "foundation/toolkit/PoolHolder.h"

namespace engine
{
class IObjectResolver;
class LifetimeScope;
}

namespace snowsling
{

/// The scene's pools of template objects (see IPoolSystem). Registered with the scene's root
/// scope as itself and IPoolSystem; the container injects its resolver, through which every
/// instance is built and injected under `defaultParent`.
///
/// Pools and their records are keyed by objects' instance ids, which no later object reuses, so
/// a destroyed template or instance can never be mistaken for a new one. Instances destroyed by
/// someone else are dropped from the records and the pools as they are met.
class PoolSystem final : public engine::Behaviour, public IPoolSystem, public engine::Injectable<PoolSystem>
{
public:
    using Interfaces = engine::InterfaceList<IPoolSystem>;
    using IPoolSystem::Despawn;
    using IPoolSystem::Spawn;

    /// Parent of every created instance; null makes them roots of the active scene.
    engine::Ref<engine::Transform> defaultParent;

    /// The container must outlive the pool system (both belong to the scene); when it is a
    /// scope's, the pool system stops building instances once that scope is gone.
    void Construct(engine::IObjectResolver& resolver);
    void SetDefaultParent(engine::Transform* parent)
    {
        defaultParent = engine::Ref<engine::Transform>(parent);
    }

    engine::Transform* DefaultHolder() const override { return defaultParent.TryGet(); }
    /// Makes the pool of item.Template() when there is none. A template without a source, or a
    /// pool system not injected yet, gets no pool (logged); a missing configuration uses the
    /// defaults (logged). Building errors (maxPooledAmount below 1) propagate, leaving no pool.
    void InitPool(IPoolableItem& item) override;
    engine::GameObject* SpawnItem(IPoolableItem& templateItem) override;
    /// An instance not handed out by this system (or already returned) only logs
    /// "[PoolSystem] Despawn of an object that is not spawned by this pool system: <name>".
    void Despawn(engine::GameObject& instance) override;

    /// A template object built from `source` under `parent`: inactive and never woken, with
    /// `source` handed to the IPoolableItem components of its root.
    static engine::GameObject& CreateTemplateObject(const engine::Template& source,
                                                    engine::Transform* parent = nullptr);

private:
    using Holder = PoolHolder<IPoolableItem>;

    struct Spawned
    {
        Holder* holder = nullptr;
        engine::Ref<engine::GameObject> object;
        engine::Ref<IPoolableItem> item;
    };

    engine::IObjectResolver* Resolver() const;
    /// Drops the records of instances destroyed while handed out, once the records have doubled.
    void PruneSpawned();

    std::unordered_map<int, std::unique_ptr<Holder>> _poolByTemplate;
    std::unordered_map<int, Spawned> _spawnedByPooledItem;
    engine::IObjectResolver* _resolver = nullptr;
    engine::Ref<engine::LifetimeScope> _resolverScope;
    bool _resolverHasScope = false;
    std::size_t _pruneAt = 64;
};

}
