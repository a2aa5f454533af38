#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Signal.h"

namespace engine
{

class GameObject;

/// Base of every engine object that can be destroyed while others still name it:
/// game objects, components and scenes. Each object owns a slot in a process-wide
/// table; a Ref<T> names the slot and its generation, so a freed object reads as
/// null through every handle that still names it.
class Object
{
public:
    Object();
    explicit Object(std::string name);
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    const std::string& name() const { return _name; }
    virtual void SetName(std::string name) { _name = std::move(name); }

    /// Unique among live and past objects of this process run.
    int GetInstanceID() const { return _instanceId; }

    /// False from the moment Destroy was called on this object (or an owner of it);
    /// the memory stays valid until the end of the frame.
    bool IsAlive() const { return !_destroyMarked; }

    /// Marks obj for destruction at the end of the current frame (or after `delaySeconds`
    /// of game time). Destroying a game object destroys its components and children.
    /// Null and already-marked objects are ignored.
    static void Destroy(Object* obj, float delaySeconds = 0.0f);
    static void Destroy(Object& obj, float delaySeconds = 0.0f) { Destroy(&obj, delaySeconds); }

    // Slot bookkeeping, used by Ref<T>.
    std::uint32_t SlotIndex() const { return _slot; }
    std::uint32_t SlotGeneration() const { return _generation; }
    static Object* ResolveSlot(std::uint32_t index, std::uint32_t generation);

    /// Raised once, as the object goes away: for a component at the end of the frame it was
    /// destroyed in, just before its OnDestroy (the component is still whole); for other
    /// objects as they are freed, when handlers must not use the object any more. Allocated on first use, so
    /// objects that never ask pay one null pointer; a handler connected after the notice was raised is never
    /// called.
    Signal<>& destroyNotice();
    bool IsDestroyNoticeRaised() const { return _destroyNoticeRaised; }

protected:
    /// Called when the destroy mark is set; game objects and components add their
    /// own bookkeeping (queueing the end-of-frame work).
    virtual void OnDestroyRequested() {}

private:
    friend class ObjectRegistry;
    friend class GameObject;
    friend class Component;
    friend class Scene;
    friend class Lifecycle;

    void AllocateSlot();
    /// Raises destroyNotice if anyone asked for it; later calls do nothing.
    void RaiseDestroyNotice();

    std::string _name;
    int _instanceId = 0;
    std::uint32_t _slot = 0;
    std::uint32_t _generation = 0;
    bool _destroyMarked = false;
    bool _destroyNoticeRaised = false;
    std::unique_ptr<Signal<>> _destroyNotice;
};

}
