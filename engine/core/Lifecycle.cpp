#include "engine/core/Lifecycle.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine
{

namespace
{

struct DelayedDestroy
{
    Ref<Object> target;
    double dueTime = 0.0;
};

struct LifecycleState
{
    std::vector<Behaviour*> behaviours; // wake order; null entries are tombstones
    int iterationDepth = 0;
    bool hasTombstones = false;
    int batchDepth = 0;
    std::vector<Ref<Component>> pendingWake;
    std::vector<Ref<Object>> destroyQueue;
    std::vector<DelayedDestroy> delayed;
};

LifecycleState g_lifecycle;

struct IterationScope
{
    IterationScope() { ++g_lifecycle.iterationDepth; }
    ~IterationScope() { --g_lifecycle.iterationDepth; }
};

}

void Lifecycle::Compact()
{
    if (g_lifecycle.iterationDepth > 0 || !g_lifecycle.hasTombstones)
        return;
    auto& list = g_lifecycle.behaviours;
    std::erase(list, nullptr);
    for (std::size_t i = 0; i < list.size(); ++i)
        static_cast<Component*>(list[i])->_listIndex = static_cast<int>(i);
    g_lifecycle.hasTombstones = false;
}

void Lifecycle::DisablePass(GameObject& object)
{
    for (std::size_t i = 0; i < object.childObjects().size(); ++i)
        DisablePass(*object.childObjects()[i]);
    for (std::size_t i = 0; i < object.components().size(); ++i)
        Deactivate(*object.components()[i]);
}

void Lifecycle::DestroyCallback(Component& component)
{
    if (component._destroyed)
        return;
    component._destroyed = true;
    Forget(component);
    // Before OnDestroy, while the component is whole: its destroy token's callbacks may use it.
    Guarded([&] { component.RaiseDestroyNotice(); });
    if (component._awoken)
        Guarded([&] { component.OnDestroy(); });
}

void Lifecycle::DestroyPass(GameObject& object)
{
    object._destroyMarked = true;
    for (std::size_t i = 0; i < object.childObjects().size(); ++i)
        DestroyPass(*object.childObjects()[i]);
    for (std::size_t i = 0; i < object.components().size(); ++i)
    {
        Component& component = *object.components()[i];
        component._destroyMarked = true;
        DestroyCallback(component);
    }
}

void Lifecycle::FreeObject(GameObject& object)
{
    // Ownership lies with the parent or the scene; taking it out frees the subtree.
    std::unique_ptr<GameObject> owned = object.TakeFromOwner();
}

void Lifecycle::DestroyComponentNow(Component& component)
{
    Deactivate(component);
    DestroyCallback(component);
    GameObject& owner = component.gameObject();
    auto& list = owner._components;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &component; });
    if (it != list.end())
    {
        std::unique_ptr<Component> owned = std::move(*it);
        list.erase(it);
    }
}

void Lifecycle::OnAttached(Component& component)
{
    if (g_lifecycle.batchDepth > 0)
    {
        component._pendingWake = true;
        g_lifecycle.pendingWake.emplace_back(&component);
        return;
    }
    if (component.gameObject().activeInHierarchy())
        Activate(component);
}

void Lifecycle::Activate(Component& component)
{
    GameObject& object = component.gameObject();
    if (!object.activeInHierarchy() || !component.IsAlive() || component._destroyed)
        return;
    if (!component._awoken)
    {
        if (component._pendingWake)
            return;
        component._awoken = true;
        if (component._isBehaviour)
        {
            component._listIndex = static_cast<int>(g_lifecycle.behaviours.size());
            g_lifecycle.behaviours.push_back(static_cast<Behaviour*>(&component));
        }
        Guarded([&] { component.Awake(); });
    }
    // Awake may have switched the object off or destroyed it.
    if (!component._enableNotified && component.IsEnabledSelf() && object.activeInHierarchy() && component.IsAlive())
    {
        component._enableNotified = true;
        Guarded([&] { component.OnEnable(); });
    }
}

void Lifecycle::Deactivate(Component& component)
{
    if (!component._enableNotified)
        return;
    component._enableNotified = false;
    component.RaiseDisableNotice(); // each handler guarded
    Guarded([&] { component.OnDisable(); });
}

void Lifecycle::SetBehaviourEnabled(Behaviour& behaviour, bool value)
{
    if (behaviour._enabled == value)
        return;
    behaviour._enabled = value;
    if (!behaviour.gameObject().activeInHierarchy())
        return;
    if (value)
        Activate(behaviour);
    else
        Deactivate(behaviour);
}

void Lifecycle::Forget(Component& component)
{
    if (component._listIndex < 0)
        return;
    auto& list = g_lifecycle.behaviours;
    const auto index = static_cast<std::size_t>(component._listIndex);
    if (index < list.size() && list[index] == &component)
        list[index] = nullptr;
    component._listIndex = -1;
    g_lifecycle.hasTombstones = true;
}

void Lifecycle::OpenBatch()
{
    ++g_lifecycle.batchDepth;
}

void Lifecycle::CloseBatch()
{
    ENGINE_ASSERT(g_lifecycle.batchDepth > 0);
    if (--g_lifecycle.batchDepth > 0)
        return;
    std::vector<Ref<Component>> pending = std::move(g_lifecycle.pendingWake);
    g_lifecycle.pendingWake.clear();
    for (auto& ref : pending)
    {
        if (Component* component = ref.TryGet())
            component->_pendingWake = false;
    }
    for (auto& ref : pending)
    {
        if (Component* component = ref.TryGet())
            Activate(*component);
    }
}

bool Lifecycle::IsBatchOpen()
{
    return g_lifecycle.batchDepth > 0;
}

void Lifecycle::QueueDestroy(Object& object)
{
    g_lifecycle.destroyQueue.emplace_back(&object);
}

void Lifecycle::QueueDelayedDestroy(Object& object, float delaySeconds)
{
    g_lifecycle.delayed.push_back({Ref<Object>(&object), Time::timeAsDouble() + delaySeconds});
}

void Lifecycle::DestroyImmediately(GameObject& root)
{
    Ref<GameObject> handle(&root);
    DisablePass(root);
    if (!handle)
        return;
    DestroyPass(root);
    if (GameObject* alive = handle.TryGet())
        FreeObject(*alive);
}

namespace
{

/// One pass of a per-frame callback over the behaviours that have started and are
/// enabled and alive, in wake order. Behaviours woken during the pass wait for the next.
template <void (Behaviour::*Callback)()>
void RunStartedPass(std::vector<Behaviour*>& list)
{
    IterationScope scope;
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        Behaviour* b = list[i];
        if (b != nullptr && b->HasStarted() && b->IsEnabledAndActive() && b->IsAlive())
            Guarded([&] { (b->*Callback)(); });
    }
}

}

void Lifecycle::RunFixedUpdate()
{
    RunStartedPass<&Behaviour::FixedUpdate>(g_lifecycle.behaviours);
}

void Lifecycle::RunStart()
{
    IterationScope scope;
    auto& list = g_lifecycle.behaviours;
    // Behaviours woken during a Start are started in the same pass.
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        Behaviour* b = list[i];
        if (b != nullptr && !b->_started && b->_enableNotified && b->IsAlive())
        {
            b->_started = true;
            Guarded([&] { b->Start(); });
        }
    }
}

void Lifecycle::RunUpdate()
{
    RunStartedPass<&Behaviour::Update>(g_lifecycle.behaviours);
}

void Lifecycle::RunLateUpdate()
{
    RunStartedPass<&Behaviour::LateUpdate>(g_lifecycle.behaviours);
}

void Lifecycle::EndOfFrame()
{
    if (!g_lifecycle.delayed.empty())
    {
        const double now = Time::timeAsDouble();
        std::vector<DelayedDestroy> due;
        std::erase_if(g_lifecycle.delayed, [&](const DelayedDestroy& d) {
            if (d.dueTime > now)
                return false;
            due.push_back(d);
            return true;
        });
        for (auto& d : due)
        {
            if (Object* target = d.target.TryGet())
                Object::Destroy(target);
        }
    }

    // Destroy callbacks may destroy more objects; those go in the same frame.
    while (!g_lifecycle.destroyQueue.empty())
    {
        std::vector<Ref<Object>> queue = std::move(g_lifecycle.destroyQueue);
        g_lifecycle.destroyQueue.clear();
        for (auto& ref : queue)
        {
            Object* target = ref.TryGet();
            if (target == nullptr)
                continue;
            if (auto* object = dynamic_cast<GameObject*>(target))
                DestroyImmediately(*object);
            else if (auto* component = dynamic_cast<Component*>(target))
                DestroyComponentNow(*component);
        }
    }
    Compact();
}

void Lifecycle::ForEachActiveBehaviour(const std::function<void(Behaviour&)>& visit)
{
    IterationScope scope;
    auto& list = g_lifecycle.behaviours;
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        Behaviour* b = list[i];
        if (b != nullptr && b->_enableNotified && b->IsAlive())
            Guarded([&] { visit(*b); });
    }
}

void Lifecycle::ResetForTests()
{
    g_lifecycle.destroyQueue.clear();
    g_lifecycle.delayed.clear();
    g_lifecycle.pendingWake.clear();
    g_lifecycle.batchDepth = 0;
    g_lifecycle.iterationDepth = 0;
    for (Behaviour* b : g_lifecycle.behaviours)
    {
        if (b != nullptr)
            static_cast<Component*>(b)->_listIndex = -1;
    }
    g_lifecycle.behaviours.clear();
    g_lifecycle.hasTombstones = false;
}

}
