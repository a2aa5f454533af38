#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine
{

/// Finding and calling event handlers on components. A component counts as a handler
/// when it implements H and, for a Behaviour, is enabled on an active object.
struct ExecuteEvents
{
    ExecuteEvents() = delete;

    template <typename H>
    static bool IsLiveHandler(const Component& component, H*& handler)
    {
        handler = dynamic_cast<H*>(const_cast<Component*>(&component));
        if (handler == nullptr || !component.IsAlive())
            return false;
        if (const auto* behaviour = dynamic_cast<const Behaviour*>(&component))
            return behaviour->isActiveAndEnabled();
        return component.gameObject().activeInHierarchy();
    }

    /// True when a live handler of kind H is on this object itself.
    template <typename H>
    static bool CanHandle(const GameObject* gameObject)
    {
        if (gameObject == nullptr)
            return false;
        for (const auto& component : gameObject->components())
        {
            H* handler = nullptr;
            if (IsLiveHandler(*component, handler))
                return true;
        }
        return false;
    }

    /// The object itself or its nearest ancestor that has a live handler of kind H, or null.
    template <typename H>
    static GameObject* GetEventHandler(GameObject* gameObject)
    {
        for (GameObject* o = gameObject; o != nullptr; o = o->parentObject())
        {
            if (CanHandle<H>(o))
                return o;
        }
        return nullptr;
    }

    /// Calls `call(handler)` for every live handler of kind H on this object (not its
    /// ancestors), in component order. A handler that throws is logged; the others still run.
    /// A handler that frees the object at once (an immediate scene load) ends the round: the
    /// handlers after it are skipped. Returns whether any handler was called.
    template <typename H, typename F>
    static bool Execute(GameObject* gameObject, F&& call)
    {
        if (gameObject == nullptr)
            return false;
        // Gather first: a handler may add components.
        struct Found
        {
            Ref<Component> owner;
            H* handler;
        };
        std::vector<Found> handlers;
        for (const auto& component : gameObject->components())
        {
            H* handler = nullptr;
            if (IsLiveHandler(*component, handler))
                handlers.push_back({Ref<Component>(component.get()), handler});
        }
        for (const Found& found : handlers)
        {
            if (found.owner.TryGet() != nullptr)
                Guarded([&] { call(*found.handler); });
        }
        return !handlers.empty();
    }

    /// Execute on the object or its nearest ancestor with a handler; returns the object that
    /// handled the event (null when none did, or when a handler freed it).
    template <typename H, typename F>
    static GameObject* ExecuteHierarchy(GameObject* gameObject, F&& call)
    {
        GameObject* target = GetEventHandler<H>(gameObject);
        if (target == nullptr)
            return nullptr;
        const Ref<GameObject> handle(target);
        Execute<H>(target, call);
        return handle.TryGet();
    }
};

}
