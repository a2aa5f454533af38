#pragma once

#include <concepts>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Ref.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/di/IObjectResolver.h"
#include "foundation/toolkit/IPoolableItem.h"
#include "foundation/toolkit/PoolConfig.h"

namespace snowsling
{

/// The pool of one template: instances of T (a component type, or an interface implemented by
/// components) built from the template's source through the container, so that they are
/// injected, under the parent transform. Instances are held by weak handle: one destroyed by
/// someone else while inactive is dropped when the pool reaches it, never handed out.
template <typename T>
class PoolHolder
{
public:
    /// The engine pool's duplicate-return check: on in development (non-NDEBUG) builds.
#ifdef NDEBUG
    static constexpr bool CollectionCheck = false;
#else
    static constexpr bool CollectionCheck = true;
#endif

    /// Builds the pool for config's type: Stack (initial capacity basePooledAmount) or
    /// LinkedList, both keeping at most maxPooledAmount inactive instances. Throws
    /// std::out_of_range naming "PoolType" for any other type, and std::invalid_argument (from
    /// the engine pool) when maxPooledAmount is below 1. The resolver must outlive the holder.
    PoolHolder(engine::GameObject& templateObject, engine::Template source, engine::IObjectResolver& resolver,
               const PoolConfig& config, engine::Transform* parent)
        : _resolver(&resolver), _config(config), _parent(parent), _template(&templateObject),
          _source(std::move(source))
    {
        engine::PoolCallbacks<Instance> callbacks{
            [this] { return CreateFunc(); },
            [](Instance& instance) { ActionOnSpawn(instance); },
            [](Instance& instance) { ActionOnDespawn(instance); },
            [](Instance& instance) { ActionOnDestroy(instance); },
        };
        switch (config.GetPoolType())
        {
        case PoolType::Stack:
            _pool = std::make_unique<engine::ObjectPool<Instance>>(
                std::move(callbacks), CollectionCheck, config.BasePooledAmount(), config.MaxPooledAmount());
            break;
        case PoolType::LinkedList:
            _pool = std::make_unique<engine::LinkedPool<Instance>>(std::move(callbacks), CollectionCheck,
                                                                   config.MaxPooledAmount());
            break;
        default:
            throw std::out_of_range("PoolType: unknown pool type " +
                                    std::to_string(static_cast<int>(config.GetPoolType())));
        }
    }

    PoolHolder(const PoolHolder&) = delete;
    PoolHolder& operator=(const PoolHolder&) = delete;

    /// An inactive instance (the most recently returned in a Stack pool) or a new one, after its
    /// spawn hook. Null only when a new copy lacks T (logged; the copy is destroyed).
    T* GetItem()
    {
        for (;;)
        {
            const bool reused = CountInactive() > 0;
            Instance instance = _pool->Get();
            if (T* item = instance.Live())
                return item;
            // Destroyed by someone else while inactive (or a copy without T): drop its remains.
            if (engine::GameObject* remains = instance.object.TryGetAlive())
                engine::Object::Destroy(remains);
            if (!reused)
                return nullptr;
        }
    }

    /// Returns an instance: its despawn hook runs, then it is kept, or destroyed when the pool
    /// already holds maxPooledAmount inactive instances.
    void Release(T& item)
    {
        Instance instance = MakeInstance(OwnerOf(item).gameObject(), &item);
        _pool->Release(std::move(instance));
    }

    int CountInactive() const
    {
        return _pool->CountInactive();
    }

    const PoolConfig& Config() const
    {
        return _config;
    }
    engine::GameObject* TemplateObject() const
    {
        return _template.TryGet();
    }

private:
    struct Instance
    {
        engine::Ref<engine::GameObject> object;
        engine::Ref<T> item;
        int id = 0;

        /// The item, unless it (or its object) is freed or marked for destruction.
        T* Live() const { return object.TryGetAlive() != nullptr ? item.TryGetAlive() : nullptr; }
        /// Identity by the object's instance id, which no later object reuses.
        friend bool operator==(const Instance& a, const Instance& b) { return a.id == b.id; }
    };

    static engine::Component& OwnerOf(T& item)
    {
        if constexpr (std::derived_from<T, engine::Component>)
            return item;
        else
            return dynamic_cast<engine::Component&>(item);
    }

    static IPoolableItem* AsPoolable(T* item)
    {
        if constexpr (std::derived_from<T, IPoolableItem>)
            return item;
        else
            return dynamic_cast<IPoolableItem*>(item);
    }

    static Instance MakeInstance(engine::GameObject& object, T* item)
    {
        Instance instance;
        instance.object = engine::Ref<engine::GameObject>(&object);
        if (item != nullptr)
            instance.item = engine::Ref<T>(OwnerOf(*item), item);
        instance.id = object.GetInstanceID();
        return instance;
    }

    Instance CreateFunc()
    {
        engine::GameObject& object = _resolver->Instantiate(_source, _parent.TryGet());
        T* item = object.template GetComponent<T>();
        if (item == nullptr)
            engine::Debug::LogError("[PoolSystem] " + _source.name() +
                                    ": the copy lacks the pooled component");
        else if (IPoolableItem* poolable = AsPoolable(item))
            poolable->CreateByPool();
        return MakeInstance(object, item);
    }

    static void ActionOnSpawn(Instance& instance)
    {
        if (IPoolableItem* poolable = AsPoolable(instance.Live()))
            poolable->SpawnByPool();
    }

    static void ActionOnDespawn(Instance& instance)
    {
        if (IPoolableItem* poolable = AsPoolable(instance.Live()))
            poolable->DespawnByPool();
    }

    static void ActionOnDestroy(Instance& instance)
    {
        if (IPoolableItem* poolable = AsPoolable(instance.Live()))
            poolable->DestroyByPool();
        engine::Object::Destroy(instance.object.TryGet());
    }

    engine::IObjectResolver* _resolver;
    PoolConfig _config;
    engine::Ref<engine::Transform> _parent;
    engine::Ref<engine::GameObject> _template;
    engine::Template _source;
    std::unique_ptr<engine::IObjectPool<Instance>> _pool;
};

}
