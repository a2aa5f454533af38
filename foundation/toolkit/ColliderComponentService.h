#pragma once

#include <concepts>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "foundation/toolkit/TypeHolder.h"

namespace engine
{
class Collider;
}

namespace snowsling
{

/// Answers in constant time which component of a type owns a collider, so a contact handler
/// finds the obstacle, surface or body behind a collider without searching the hierarchy.
///
/// Components are filed under the type named at the call (Register<Surface>(...)), not their
/// run-time type; looking one up as another type finds nothing. The last registration of a
/// collider wins. Components deregister when they are disabled or destroyed; a freed collider
/// or component answers false in any case.
class ColliderComponentService
{
public:
    template <std::derived_from<engine::Object> T>
    void Register(T& component, const std::vector<engine::Collider*>& colliders)
    {
        GetHolder(typeid(T)).AddComponent(component, colliders);
    }

    template <std::derived_from<engine::Object> T>
    void Deregister(const T& component)
    {
        const auto it = _typeHolders.find(typeid(T));
        if (it != _typeHolders.end())
            it->second.RemoveComponent(component);
    }

    /// False (and null) when no component of T owns the collider.
    template <std::derived_from<engine::Object> T>
    bool TryGet(const engine::Collider* collider, T*& component) const
    {
        component = nullptr;
        const auto it = _typeHolders.find(typeid(T));
        engine::Object* found = nullptr;
        if (it == _typeHolders.end() || !it->second.TryGetComponent(collider, found))
            return false;
        component = dynamic_cast<T*>(found);
        return component != nullptr;
    }

    /// Colliders held for all types, freed ones not yet swept included.
    std::size_t HeldColliderCount() const
    {
        std::size_t count = 0;
        for (const auto& [type, holder] : _typeHolders)
            count += holder.ColliderCount();
        return count;
    }

    /// The holder of a type, made empty on first use.
    TypeHolder& GetHolder(std::type_index type) { return _typeHolders[type]; }

private:
    std::unordered_map<std::type_index, TypeHolder> _typeHolders;
};

}
