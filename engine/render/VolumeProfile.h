#pragma once

#include <memory>
#include <type_traits>
#include <vector>

#include "engine/render/VolumeComponent.h"

namespace engine
{

/// A set of post-processing overrides, at most one of each type. Shared through
/// std::shared_ptr by the volumes that use it; changes show in every one of them.
class VolumeProfile
{
public:
    /// Adds an override of type T, or returns the one already there. A new override has its
    /// parameters' override switches set to `overrides`.
    template <typename T>
    T& Add(bool overrides = false)
    {
        static_assert(std::is_base_of_v<VolumeComponent, T>, "Add needs a VolumeComponent type");
        if (T* existing = Get<T>())
            return *existing;
        auto component = std::make_unique<T>();
        component->SetAllOverridesTo(overrides);
        T& ref = *component;
        _components.push_back(std::move(component));
        return ref;
    }

    /// The override of type T, or null.
    template <typename T>
    T* Get() const
    {
        for (const auto& c : _components)
        {
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
        }
        return nullptr;
    }

    template <typename T>
    bool TryGet(T*& out) const
    {
        out = Get<T>();
        return out != nullptr;
    }

    template <typename T>
    bool Has() const
    {
        return Get<T>() != nullptr;
    }

    template <typename T>
    bool Remove()
    {
        return std::erase_if(_components,
                             [](const auto& c) { return dynamic_cast<T*>(c.get()) != nullptr; }) > 0;
    }

    const std::vector<std::unique_ptr<VolumeComponent>>& components() const { return _components; }

private:
    std::vector<std::unique_ptr<VolumeComponent>> _components;
};

}
