/*
 * Keeps two maps keyed by raw address: collider to owner, and component to the colliders it was
 * given. Adding writes both, lookup reads the first, and removal walks the component's list to
 * find what to erase from the first. Since an address can be reused, a hit counts once the weak
 * handle stored beside it still resolves to that same address.
 */
#include "foundation/toolkit/TypeHolder.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

namespace snowsling
{

bool TypeHolder::MapsTo(const engine::Collider& collider, const engine::Object& component) const
{
    const auto it = _componentsHolders.find(&collider);
    return it != _componentsHolders.end() && it->second.collider.TryGet() == &collider &&
           it->second.component.TryGet() == &component;
}

void TypeHolder::SweepFreedIfGrown()
{
    // The sizes of both maps are summed. The first sweep comes at 64; if 50 entries survive, the
    // next comes at 100, and if 20 survive, at 64 again.
    if (_componentsHolders.size() + _collidersByComponent.size() < _sweepAt)
        return;
    std::erase_if(_componentsHolders, [](const auto& entry) {
        return entry.second.collider.TryGet() == nullptr || entry.second.component.TryGet() == nullptr;
    });
    std::erase_if(_collidersByComponent,
                  [](const auto& entry) { return entry.second.component.TryGet() == nullptr; });
    _sweepAt = std::max(kMinSweepSize, 2 * (_componentsHolders.size() + _collidersByComponent.size()));
}

void TypeHolder::AddComponent(engine::Object& component, const std::vector<engine::Collider*>& colliders)
{
    SweepFreedIfGrown();
    ColliderList& list = _collidersByComponent[&component];
    if (list.component.TryGet() != &component)
        list = ColliderList{engine::Ref<engine::Object>(component), {}}; // new, or left by a freed object
    for (engine::Collider* collider : colliders)
    {
        if (collider == nullptr)
            continue;
        // Must precede the write below, after which the test would hold for any collider and the
        // list would stay empty.
        if (!MapsTo(*collider, component))
            list.colliders.emplace_back(collider);
        _componentsHolders[collider] =
            Owner{engine::Ref<engine::Collider>(collider), engine::Ref<engine::Object>(component)};
    }
}

bool TypeHolder::TryGetComponent(const engine::Collider* collider, engine::Object*& component) const
{
    component = nullptr;
    if (collider == nullptr)
        return false;
    const auto it = _componentsHolders.find(collider);
    if (it == _componentsHolders.end() || it->second.collider.TryGet() != collider)
        return false;
    component = it->second.component.TryGet();
    return component != nullptr;
}

void TypeHolder::RemoveComponent(const engine::Object& component)
{
    const auto it = _collidersByComponent.find(&component);
    if (it == _collidersByComponent.end())
        return;
    if (it->second.component.TryGet() == &component)
    {
        for (const engine::Ref<engine::Collider>& ref : it->second.colliders)
        {
            const engine::Collider* collider = ref.TryGet();
            // Passes over colliders taken by another component, and over a second listing of one
            // that left and came back.
            if (collider != nullptr && MapsTo(*collider, component))
                _componentsHolders.erase(collider);
        }
    }
    _collidersByComponent.erase(it);
}

}
