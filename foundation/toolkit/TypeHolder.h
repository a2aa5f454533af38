#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"

namespace engine
{
class Collider;
class Object;
}

namespace snowsling
{

/// The colliders registered for the components of one type (see ColliderComponentService).
///
/// Entries hold weak handles: a collider or component that has been freed no longer answers,
/// even if a new object later takes its address. Entries of freed objects are dropped once the
/// map has doubled since the last sweep, so swapping models for a whole session does not
/// grow it without bound.
class TypeHolder
{
public:
    /// For each collider in order: unless it already maps to this component it joins the
    /// component's list; then it maps to the component, replacing an earlier owner (whose
    /// list still names it). Null colliders are skipped.
    void AddComponent(engine::Object& component, const std::vector<engine::Collider*>& colliders);
    /// The component the collider maps to; false (and null) when none or when either is gone.
    bool TryGetComponent(const engine::Collider* collider, engine::Object*& component) const;
    /// Unmaps the component's colliders that still map to it (others keep their owner) and
    /// forgets its list. An unknown component is ignored.
    void RemoveComponent(const engine::Object& component);
    /// Colliders held, freed ones not yet swept included.
    std::size_t ColliderCount() const { return _componentsHolders.size(); }

private:
    struct Owner
    {
        engine::Ref<engine::Collider> collider;
        engine::Ref<engine::Object> component;
    };
    struct ColliderList
    {
        engine::Ref<engine::Object> component;
        std::vector<engine::Ref<engine::Collider>> colliders;
    };

    bool MapsTo(const engine::Collider& collider, const engine::Object& component) const;
    void SweepFreedIfGrown();

    static constexpr std::size_t kMinSweepSize = 64;

    std::unordered_map<const engine::Collider*, Owner> _componentsHolders;
    std::unordered_map<const engine::Object*, ColliderList> _collidersByComponent;
    std::size_t _sweepAt = kMinSweepSize;
};

}
