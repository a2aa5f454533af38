#pragma once

#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/di/IObjectResolver.h"
#include "engine/di/Registration.h"

namespace engine
{

class IFixedTickable;
class ILateTickable;
class IStartable;
class ITickable;
class LifetimeScope;
class Object;

/// A built container: serves the single instances of its registrations, asks its parent for
/// what it lacks, and owns what it made. Made by ContainerBuilder::Build (or by a
/// LifetimeScope); game thread only.
///
/// Ending it (Dispose, or destruction) disposes its child containers first, stops its entry
/// points, calls Dispose on every object it made that is an IDisposable in reverse creation
/// order, and then deletes those objects in the same order.
class ObjectResolver final : public IObjectResolver
{
public:
    ~ObjectResolver() override;
    ObjectResolver(const ObjectResolver&) = delete;
    ObjectResolver& operator=(const ObjectResolver&) = delete;

    void* ResolveErased(TypeId type) override;
    void ResolveAllErased(TypeId type, std::vector<void*>& out) override;
    void Inject(Component& component) override;
    void InjectGameObject(GameObject& root) override;

    /// Null for a root container, and once this container or its parent was disposed.
    ObjectResolver* Parent() const { return _parent; }
    /// The scope that owns this container; null for one built directly.
    LifetimeScope* Scope() const { return _scope; }
    bool IsDisposed() const { return _disposed; }
    /// Ends the container (see the class comment). Safe to call twice and from inside one of
    /// its own entry points: the objects are then deleted once the current stage is over.
    void Dispose();

protected:
    GameObject& InstantiateErased(const Template& original, const Vector3* position,
                                  const Quaternion* rotation, Transform* parent) override;

private:
    friend class ContainerBuilder;
    friend struct DiRuntime;
    friend class LifetimeScope;

    struct Binding
    {
        Registration* registration = nullptr;
        void* (*cast)(void* object) = nullptr;
    };

    template <typename I>
    struct EntryPoint
    {
        I* target = nullptr;
        const Registration* registration = nullptr;
    };

    ObjectResolver(ObjectResolver* parent, LifetimeScope* scope);

    void Index(std::vector<std::unique_ptr<Registration>> registrations);
    void Activate(const std::vector<std::function<void(IObjectResolver&)>>& buildCallbacks);
    void* Instance(Registration& registration);
    void InjectTree(GameObject& object);
    bool IsInjectedByRegistration(const Component& component) const;

    /// Not disposed, and the owning scope (if any) not destroyed.
    bool IsRunning() const;
    void RunStartIfDue();
    void RunTicks();
    void RunLateTicks();
    void RunFixedTicks();

    ObjectResolver* _parent = nullptr;
    LifetimeScope* _scope = nullptr;
    Ref<Object> _owner;
    std::vector<std::unique_ptr<Registration>> _registrations;
    std::unordered_map<TypeId, std::vector<Binding>, TypeIdHash> _bindings;
    // Components injected through their registration; the walk of a tree skips them. The
    // address alone is not proof: a new component can take a destroyed one's place.
    std::unordered_map<const Object*, const Registration*> _registeredComponents;
    std::vector<Registration*> _created; // owned objects, in creation order
    std::vector<ObjectResolver*> _children;
    std::vector<EntryPoint<IStartable>> _startables;
    std::vector<EntryPoint<ITickable>> _tickables;
    std::vector<EntryPoint<ILateTickable>> _lateTickables;
    std::vector<EntryPoint<IFixedTickable>> _fixedTickables;
    bool _started = false;
    bool _disposed = false;
};

}
