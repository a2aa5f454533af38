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

/// One entry of an update list. A tombstone (behaviour and slot null) keeps its key, so
/// the list stays sorted with tombstones in it.
struct ListEntry
{
    Behaviour* behaviour = nullptr;
    int* slot = nullptr; // where the behaviour keeps its index in this list
    int order = 0;
};

/// Behaviours sorted by execution order key, ties in insertion (wake) order. Walks go by
/// index. While a walk is on, new entries go to a tail past `sortedEnd` (in wake order)
/// and removals leave tombstones, so no index shifts under a walk; MergeTail and Compact
/// run once no walk is on. Nothing allocates beyond the vector's growth.
struct UpdateList
{
    std::vector<ListEntry> entries;
    std::size_t sortedEnd = 0;
    bool hasTombstones = false;

    std::size_t size() const { return entries.size(); }
    Behaviour* at(std::size_t i) const { return entries[i].behaviour; }

    void Insert(Behaviour& behaviour, int* slot, int order, bool walking)
    {
        if (walking)
        {
            *slot = static_cast<int>(entries.size());
            entries.push_back({&behaviour, slot, order});
            return;
        }
        MergeTail();
        const auto position = UpperBound(order, sortedEnd);
        entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(position), {&behaviour, slot, order});
        ++sortedEnd;
        Renumber(position, entries.size());
    }

    /// Leaves a tombstone where the entry that keeps its index in `slot` is, and sets the slot
    /// to -1; nothing when the slot reads -1.
    void Remove(int& slot)
    {
        const auto index = static_cast<std::size_t>(slot);
        if (slot >= 0 && index < entries.size() && entries[index].slot == &slot)
        {
            entries[index].behaviour = nullptr;
            entries[index].slot = nullptr;
            hasTombstones = true;
        }
        slot = -1;
    }

    /// Moves the entries added during walks to their places by key (after equal keys).
    void MergeTail()
    {
        for (; sortedEnd < entries.size(); ++sortedEnd)
        {
            const std::size_t position = UpperBound(entries[sortedEnd].order, sortedEnd);
            const auto first = entries.begin() + static_cast<std::ptrdiff_t>(position);
            const auto moved = entries.begin() + static_cast<std::ptrdiff_t>(sortedEnd);
            std::rotate(first, moved, moved + 1);
            Renumber(position, sortedEnd + 1);
        }
    }

    void Compact()
    {
        MergeTail();
        if (!hasTombstones)
            return;
        std::erase_if(entries, [](const ListEntry& e) { return e.behaviour == nullptr; });
        sortedEnd = entries.size();
        Renumber(0, entries.size());
        hasTombstones = false;
    }

    void Clear()
    {
        for (const ListEntry& e : entries)
        {
            if (e.slot != nullptr)
                *e.slot = -1;
        }
        entries.clear();
        sortedEnd = 0;
        hasTombstones = false;
    }

private:
    /// The first position in [0, end) whose key is greater than `order`.
    std::size_t UpperBound(int order, std::size_t end) const
    {
        const auto last = entries.begin() + static_cast<std::ptrdiff_t>(end);
        const auto it = std::upper_bound(entries.begin(), last, order,
                                         [](int key, const ListEntry& e) { return key < e.order; });
        return static_cast<std::size_t>(it - entries.begin());
    }

    void Renumber(std::size_t from, std::size_t to)
    {
        for (std::size_t i = from; i < to; ++i)
        {
            if (entries[i].slot != nullptr)
                *entries[i].slot = static_cast<int>(i);
        }
    }
};

/// Every list is sorted by execution order key, ties in wake order, and a behaviour enters
/// each list it belongs to at its wake, so each list is the same order as `all` restricted
/// to its members: a pass over a smaller list calls the same behaviours in the same order
/// as a pass over `all` that skipped the others.
struct LifecycleState
{
    UpdateList all; // every woken behaviour: the application notices
    UpdateList starts; // woken behaviours whose Start has not run yet
    UpdateList fixedUpdates; // those whose type overrides FixedUpdate
    UpdateList updates; // ... Update
    UpdateList lateUpdates; // ... LateUpdate
    int iterationDepth = 0;
    int batchDepth = 0;
    std::vector<Ref<Component>> pendingWake;
    std::vector<Ref<Object>> destroyQueue;
    std::vector<DelayedDestroy> delayed;
};

LifecycleState g_lifecycle;

template <typename F>
void ForEachList(F&& f)
{
    f(g_lifecycle.all);
    f(g_lifecycle.starts);
    f(g_lifecycle.fixedUpdates);
    f(g_lifecycle.updates);
    f(g_lifecycle.lateUpdates);
}

/// Marks a walk over the update list; the outermost one merges what woke during it.
struct IterationScope
{
    IterationScope() { ++g_lifecycle.iterationDepth; }
    ~IterationScope()
    {
        if (--g_lifecycle.iterationDepth == 0)
            ForEachList([](UpdateList& list) { list.MergeTail(); });
    }
};

}

void Lifecycle::Compact()
{
    if (g_lifecycle.iterationDepth > 0)
        return;
    ForEachList([](UpdateList& list) { list.Compact(); });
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
        owner.NoteComponentsChanged();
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
            List(static_cast<Behaviour&>(component));
        Guarded([&] { component.Awake(); });
    }
    // Awake may have switched the object off or destroyed it.
    if (!component._enableNotified && component.IsEnabledSelf() && object.activeInHierarchy() &&
        component.IsAlive())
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

void Lifecycle::List(Behaviour& behaviour)
{
    const bool walking = g_lifecycle.iterationDepth > 0;
    const int order = behaviour._executionOrder;
    Component::ListSlots& slots = behaviour._lists;
    g_lifecycle.all.Insert(behaviour, &slots.all, order, walking);
    g_lifecycle.starts.Insert(behaviour, &slots.start, order, walking);
    if ((behaviour._callbacks & BehaviourCallbacks::kFixedUpdate) != 0)
        g_lifecycle.fixedUpdates.Insert(behaviour, &slots.fixedUpdate, order, walking);
    if ((behaviour._callbacks & BehaviourCallbacks::kUpdate) != 0)
        g_lifecycle.updates.Insert(behaviour, &slots.update, order, walking);
    if ((behaviour._callbacks & BehaviourCallbacks::kLateUpdate) != 0)
        g_lifecycle.lateUpdates.Insert(behaviour, &slots.lateUpdate, order, walking);
}

void Lifecycle::Forget(Component& component)
{
    Component::ListSlots& slots = component._lists;
    g_lifecycle.all.Remove(slots.all);
    g_lifecycle.starts.Remove(slots.start);
    g_lifecycle.fixedUpdates.Remove(slots.fixedUpdate);
    g_lifecycle.updates.Remove(slots.update);
    g_lifecycle.lateUpdates.Remove(slots.lateUpdate);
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
/// enabled and alive, in execution order. Behaviours woken during the pass wait for the next.
template <void (Behaviour::*Callback)()>
void RunStartedPass(const UpdateList& list)
{
    IterationScope scope;
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        Behaviour* b = list.at(i);
        if (b != nullptr && b->HasStarted() && b->IsEnabledAndActive() && b->IsAlive())
            Guarded([&] { (b->*Callback)(); });
    }
}

}

void Lifecycle::RunFixedUpdate()
{
    RunStartedPass<&Behaviour::FixedUpdate>(g_lifecycle.fixedUpdates);
}

void Lifecycle::RunStart()
{
    IterationScope scope;
    auto& list = g_lifecycle.starts;
    // In execution order. Behaviours woken during a Start are started in the same pass,
    // after those listed before it began (in wake order among themselves). A started one
    // leaves the list, so the scan costs only what waits for its Start (disabled ones wait on).
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        Behaviour* b = list.at(i);
        if (b != nullptr && !b->_started && b->_enableNotified && b->IsAlive())
        {
            b->_started = true;
            list.Remove(b->_lists.start);
            Guarded([&] { b->Start(); });
        }
    }
}

void Lifecycle::RunUpdate()
{
    RunStartedPass<&Behaviour::Update>(g_lifecycle.updates);
}

void Lifecycle::RunLateUpdate()
{
    RunStartedPass<&Behaviour::LateUpdate>(g_lifecycle.lateUpdates);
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
    const auto& list = g_lifecycle.all;
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        Behaviour* b = list.at(i);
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
    ForEachList([](UpdateList& list) { list.Clear(); });
}

}
