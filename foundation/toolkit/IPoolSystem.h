#pragma once

#include <concepts>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "foundation/toolkit/IPoolableItem.h"

namespace snowsling
{

/// Pools of template objects. A pool is made per template object the first time it is spawned
/// (or InitPool'ed) and lives as long as the pool system.
///
/// The typed Spawn and Despawn forms are shared code over the virtual SpawnItem and Despawn.
/// T is a component on the template object's root: either the pooled item itself (it implements
/// IPoolableItem) or any other component beside one. Spawn returns the component T of the new
/// or reused instance, or null when the template cannot be pooled (logged).
class IPoolSystem
{
public:
    virtual ~IPoolSystem() = default;

    /// The transform under which every pooled instance is created.
    virtual engine::Transform* DefaultHolder() const = 0;
    /// Makes the template's pool now, when it has none.
    virtual void InitPool(IPoolableItem& item) = 0;
    /// Hands out an instance of the template's pool (made on first use); the instance's object,
    /// or null. Errors building the pool (maxPooledAmount below 1) propagate.
    virtual engine::GameObject* SpawnItem(IPoolableItem& templateItem) = 0;
    /// Returns a handed-out instance to its pool; anything else is ignored with a warning.
    virtual void Despawn(engine::GameObject& instance) = 0;

    template <typename T>
    T* Spawn(T& templateComponent)
    {
        engine::GameObject* instance = nullptr;
        return SpawnInstance(templateComponent, instance);
    }

    /// Euler angles in degrees.
    template <typename T>
    T* Spawn(T& templateComponent, const engine::Vector3& position, const engine::Vector3& rotation)
    {
        return SpawnPlaced(templateComponent, [&](engine::Transform& transform) {
            transform.SetPositionAndRotation(position, engine::Quaternion::Euler(rotation));
        });
    }

    template <typename T>
    T* Spawn(T& templateComponent, const engine::Vector3& position)
    {
        return SpawnPlaced(templateComponent,
                           [&](engine::Transform& transform) { transform.SetPosition(position); });
    }

    /// The parent is set first, keeping the world pose; a null parent makes the instance a root.
    template <typename T>
    T* Spawn(T& templateComponent, engine::Transform* parent, const engine::Vector3& position)
    {
        return SpawnPlaced(templateComponent, [&](engine::Transform& transform) {
            transform.SetParent(parent, true);
            transform.SetPosition(position);
        });
    }

    template <typename T>
    T* Spawn(T& templateComponent, engine::Transform* parent)
    {
        return SpawnPlaced(templateComponent,
                           [&](engine::Transform& transform) { transform.SetParent(parent, true); });
    }

    /// Euler angles in degrees.
    template <typename T>
    T* Spawn(T& templateComponent, engine::Transform* parent, const engine::Vector3& position,
             const engine::Vector3& rotation)
    {
        return Spawn(templateComponent, parent, position, engine::Quaternion::Euler(rotation));
    }

    template <typename T>
    T* Spawn(T& templateComponent, engine::Transform* parent, const engine::Vector3& position,
             const engine::Quaternion& rotation)
    {
        return SpawnPlaced(templateComponent, [&](engine::Transform& transform) {
            transform.SetParent(parent, true);
            transform.SetPositionAndRotation(position, rotation);
        });
    }

    /// Returns the instance that `item` belongs to.
    template <typename T>
    requires std::derived_from<T, engine::Component>
    void Despawn(T& item) { Despawn(item.gameObject()); }

private:
    template <typename T>
    static IPoolableItem* PoolableOf(T& templateComponent)
    {
        static_assert(std::derived_from<T, IPoolableItem> || std::derived_from<T, engine::Component>,
                      "a template is a pooled item or a component beside one");
        if constexpr (std::derived_from<T, IPoolableItem>)
            return &templateComponent;
        else
            return templateComponent.gameObject().template GetComponent<IPoolableItem>();
    }

    template <typename T>
    static engine::GameObject& ObjectOf(T& component)
    {
        if constexpr (std::derived_from<T, engine::Component>)
            return component.gameObject();
        else
            return dynamic_cast<engine::Component&>(component).gameObject();
    }

    template <typename T>
    T* SpawnInstance(T& templateComponent, engine::GameObject*& instance)
    {
        IPoolableItem* item = PoolableOf(templateComponent);
        if (item == nullptr)
        {
            engine::Debug::LogError("[PoolSystem] " + ObjectOf(templateComponent).name() +
                                    ": the template is not a pooled item");
            return nullptr;
        }
        instance = SpawnItem(*item);
        if (instance == nullptr)
            return nullptr;
        T* spawned = instance->template GetComponent<T>();
        if (spawned == nullptr)
        {
            engine::Debug::LogError("[PoolSystem] " + instance->name() +
                                    ": the instance lacks the spawned component");
            Despawn(*instance);
        }
        return spawned;
    }

    template <typename T, typename Place>
    T* SpawnPlaced(T& templateComponent, Place&& place)
    {
        engine::GameObject* instance = nullptr;
        T* spawned = SpawnInstance(templateComponent, instance);
        if (spawned != nullptr)
            place(instance->transform());
        return spawned;
    }
};

}
