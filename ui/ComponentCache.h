#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace snowsling
{

/// The component T on `object`, added when it has none, and kept in `cache` so later calls
/// skip the lookup (a destroyed one is found or added again).
template <class T>
T& CachedComponent(engine::GameObject& object, engine::Ref<T>& cache)
{
    if (T* cached = cache.TryGet())
        return *cached;
    T* component = object.GetComponent<T>();
    if (component == nullptr)
        component = &object.AddComponent<T>();
    cache = engine::Ref<T>(component);
    return *component;
}

}
