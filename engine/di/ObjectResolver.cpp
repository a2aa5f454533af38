/*
 * Runs one container from its registrations to its end. Index fills the lookup tables, then
 * Activate links the container to its parent, injects ready objects, runs the build callbacks,
 * makes the entry points and initialises them. Objects are made on first demand by Instance, which
 * notes the owned ones in _created, and Dispose walks that list backwards. The frame stages share
 * the entry-point lists and do nothing before RunStartIfDue has run. Setting _disposed stops a
 * running stage and makes later resolves throw.
 */
#include "engine/di/ObjectResolver.h"

#include <algorithm>
#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/di/ContainerException.h"
#include "engine/di/DiRuntime.h"
#include "engine/di/IDisposable.h"
#include "engine/di/IFixedTickable.h"
#include "engine/di/IInitializable.h"
#include "engine/di/ILateTickable.h"
#include "engine/di/IPostInitializable.h"
#include "engine/di/IStartable.h"
#include "engine/di/ITickable.h"
#include "engine/di/Injectable.h"
#include "engine/di/LifetimeScope.h"

namespace engine
{

namespace
{

// Marks a registration as being made for the length of one create call. The destructor clears the
// mark on a throw too, so a later attempt is not mistaken for a cycle.
struct BuildingFlag
{
    explicit BuildingFlag(Registration& r) : registration(r) { registration.building = true; }
    ~BuildingFlag() { registration.building = false; }
    Registration& registration;
};

/// Calls `call(target)` for each live entry point; stops when the container is disposed
/// by one of them (the list is cleared then, so it is re-read after every call).
template <typename I, typename List, typename F>
void RunEach(const List& list, const bool& disposed, F call)
{
    for (std::size_t i = 0; i < list.size() && !disposed; ++i)
    {
        // Copied out of the list because the call may dispose the container and clear the list
        // while it runs.
        I* target = list[i].target;
        if (list[i].registration->IsLive())
            Guarded([&] { call(*target); });
    }
}

}

ObjectResolver::ObjectResolver(ObjectResolver* parent, LifetimeScope* scope) : _parent(parent), _scope(scope)
{
    if (scope != nullptr)
        _owner = Ref<Object>(static_cast<Object&>(*scope));
}

ObjectResolver::~ObjectResolver()
{
    Dispose();
}

void ObjectResolver::Index(std::vector<std::unique_ptr<Registration>> registrations)
{
    _registrations = std::move(registrations);
    for (auto& r : _registrations)
    {
        // Without a stated service the object is found under its own type. With stated services
        // only those count: a class registered just as an interface is not found here by its
        // class.
        if (r->services.empty())
            r->services.push_back(ServiceBinding{r->implementation, r->selfCast});
        // Bindings keep registration order. If r1 and r2 both serve one type, ResolveErased gives
        // r2, the last, and ResolveAllErased gives r1 and then r2.
        for (const ServiceBinding& s : r->services)
            _bindings[s.type].push_back(Binding{r.get(), s.cast});
        if (const Object* object = r->sceneObject.TryGet())
            _registeredComponents.emplace(object, r.get());
    }
}

void ObjectResolver::Activate(const std::vector<std::function<void(IObjectResolver&)>>& buildCallbacks)
{
    if (_parent != nullptr)
    {
        if (_parent->_disposed)
            throw ContainerException("Cannot build a container whose parent was disposed");
        // From here on, disposing the parent also ends this container; Dispose takes the link out
        // again.
        _parent->_children.push_back(this);
    }

    // Ready objects (scene components and instances) are injected once each, in registration
    // order, whatever number of registrations name them.
    std::unordered_set<const void*> injected;
    for (auto& r : _registrations)
    {
        const bool ready = r->kind == RegistrationKind::Component || r->kind == RegistrationKind::Instance;
        const bool alive =
            r->IsLive() && (r->sceneObject.RawPointer() == nullptr || r->sceneObject.TryGetAlive());
        // The insert stands last, so an object is marked only when it is about to be injected. A
        // first registration without an inject function does not keep a second one for the same
        // object from injecting it.
        if (ready && r->inject != nullptr && alive && injected.insert(r->instance).second)
            r->inject(r->instance, *this);
    }

    for (const auto& callback : buildCallbacks)
        callback(*this);

    // Entry points are made in registration order, all before the first Initialize.
    std::vector<EntryPoint<IInitializable>> initializables;
    std::vector<EntryPoint<IPostInitializable>> postInitializables;
    const TypeId initializable = TypeIdOf<IInitializable>();
    const TypeId postInitializable = TypeIdOf<IPostInitializable>();
    const TypeId startable = TypeIdOf<IStartable>();
    const TypeId tickable = TypeIdOf<ITickable>();
    const TypeId lateTickable = TypeIdOf<ILateTickable>();
    const TypeId fixedTickable = TypeIdOf<IFixedTickable>();
    for (auto& r : _registrations)
    {
        for (const ServiceBinding& s : r->services)
        {
            const bool isEntryPoint = s.type == initializable || s.type == postInitializable ||
                                      s.type == startable || s.type == tickable || s.type == lateTickable ||
                                      s.type == fixedTickable;
            if (!isEntryPoint || !r->IsLive())
                continue;
            // The cast gives the address of the interface inside the object, which can differ from
            // the object's own address, so the static_casts below must match s.type. A class
            // serving both IStartable and ITickable passes here twice: Instance makes it once, and
            // it lands in two lists.
            void* target = s.cast(Instance(*r));
            if (s.type == initializable)
                initializables.push_back({static_cast<IInitializable*>(target), r.get()});
            else if (s.type == postInitializable)
                postInitializables.push_back({static_cast<IPostInitializable*>(target), r.get()});
            else if (s.type == startable)
                _startables.push_back({static_cast<IStartable*>(target), r.get()});
            else if (s.type == tickable)
                _tickables.push_back({static_cast<ITickable*>(target), r.get()});
            else if (s.type == lateTickable)
                _lateTickables.push_back({static_cast<ILateTickable*>(target), r.get()});
            else
                _fixedTickables.push_back({static_cast<IFixedTickable*>(target), r.get()});
        }
    }

    {
        DiRuntime::DispatchScope pass;
        RunEach<IInitializable>(initializables, _disposed, [](IInitializable& e) { e.Initialize(); });
        RunEach<IPostInitializable>(postInitializables, _disposed,
                                    [](IPostInitializable& e) { e.PostInitialize(); });
    }

    // An Initialize may have disposed the container, and one with nothing to start or tick has no
    // need of the frame loop.
    if (!_disposed &&
        !(_startables.empty() && _tickables.empty() && _lateTickables.empty() && _fixedTickables.empty()))
        DiRuntime::AddContainer(*this);
}

void* ObjectResolver::Instance(Registration& r)
{
    if (r.instance != nullptr)
    {
        if (!r.IsLive())
            throw ContainerException("Cannot resolve " + TypeName(r.implementation) +
                                     ": its registered component was destroyed");
        return r.instance;
    }
    // If A needs B and B needs A, making A sets its mark, making B asks for A again, and A has no
    // instance yet but is marked, so this throws instead of recursing forever.
    if (r.building)
        detail::ThrowCycle(r.implementation);
    BuildingFlag flag(r);
    InjectContext context{*this, r.implementation, &r.parameters, detail::CurrentInjectContext()};
    detail::InjectContextScope current(context);
    void* object = r.create(context);
    r.instance = object;
    // An object joins the list after its create call returns, so what it resolved while being made
    // stands before it. If A needs B, the list is B, A and disposal runs A, B. Objects without a
    // destroy function are not owned and stay out.
    if (r.destroy != nullptr)
        _created.push_back(&r);
    return object;
}

void* ObjectResolver::ResolveErased(TypeId type)
{
    if (_disposed)
        throw ContainerException("Cannot resolve " + TypeName(type) + ": its container was disposed");
    // Answered before the bindings are searched, so whoever asks gets the container it asked and
    // not a parent.
    if (type == TypeIdOf<IObjectResolver>())
        return static_cast<IObjectResolver*>(this);
    if (type == TypeIdOf<ObjectResolver>())
        return this;
    for (ObjectResolver* c = this; c != nullptr; c = c->_parent)
    {
        auto it = c->_bindings.find(type);
        if (it != c->_bindings.end())
        {
            const Binding& b = it->second.back();
            // The instance is made by the container that holds the registration, so its own
            // dependencies are looked up from there upwards. An object registered in a parent does
            // not see what a child registers.
            return b.cast(c->Instance(*b.registration));
        }
    }
    return nullptr;
}

void ObjectResolver::ResolveAllErased(TypeId type, std::vector<void*>& out)
{
    if (_disposed)
        throw ContainerException("Cannot resolve " + TypeName(type) + ": its container was disposed");
    std::vector<ObjectResolver*> chain;
    for (ObjectResolver* c = this; c != nullptr; c = c->_parent)
        chain.push_back(c);
    // Goes from the root down to this container and appends to out. With X1 in the parent and X2
    // and X3 here, the result is X1, X2, X3. Destroyed components are skipped, whereas
    // ResolveErased throws for them.
    for (auto c = chain.rbegin(); c != chain.rend(); ++c)
    {
        auto it = (*c)->_bindings.find(type);
        if (it == (*c)->_bindings.end())
            continue;
        for (const Binding& b : it->second)
        {
            if (b.registration->IsLive())
                out.push_back(b.cast((*c)->Instance(*b.registration)));
        }
    }
}

void ObjectResolver::Inject(Component& component)
{
    if (auto* injectable = dynamic_cast<IInjectable*>(&component))
        injectable->InjectFrom(*this);
}

void ObjectResolver::InjectGameObject(GameObject& root)
{
    if (_disposed)
        throw ContainerException("Cannot inject " + root.name() + ": the container was disposed");
    InjectTree(root);
}

void ObjectResolver::InjectTree(GameObject& object)
{
    // Scopes are looked for before anything is injected, so an object carrying another scope is
    // left alone whole, with all its children.
    for (const auto& c : object.components())
    {
        auto* scope = dynamic_cast<LifetimeScope*>(c.get());
        if (scope == nullptr || scope == _scope || !scope->IsAlive())
            continue;
        // This part of the tree belongs to another scope, which injects it when it builds.
        if (scope->IsBuilt() || scope->IsDisposed())
            return;
        // Offers this scope as parent only where no other choice was made, so an explicit parent,
        // a parent type or an earlier offer stays in force.
        if (_scope != nullptr && !scope->_hasExplicitParent && scope->_parentMatches == nullptr &&
            scope->_enqueuedParent.TryGet() == nullptr)
            scope->_enqueuedParent = Ref<LifetimeScope>(*_scope);
        // With autoRun off, this part of the tree stays without injection until someone calls
        // Build on its scope.
        if (scope->autoRun)
            scope->Build();
        return;
    }
    // Indexed walks: an injection method may add components or children.
    for (std::size_t i = 0; i < object.components().size(); ++i)
    {
        Component* c = object.components()[i].get();
        if (c->IsAlive() && !IsInjectedByRegistration(*c))
            Inject(*c);
    }
    for (std::size_t i = 0; i < object.childObjects().size(); ++i)
        InjectTree(*object.childObjects()[i]);
}

bool ObjectResolver::IsInjectedByRegistration(const Component& component) const
{
    auto it = _registeredComponents.find(&component);
    return it != _registeredComponents.end() && it->second->sceneObject.TryGet() == &component;
}

// The position and rotation go together: when position is given, rotation is dereferenced without
// a check and must not be null.
GameObject& ObjectResolver::InstantiateErased(const Template& original, const Vector3* position,
                                              const Quaternion* rotation, Transform* parent)
{
    if (_disposed)
        throw ContainerException("Cannot instantiate " + original.name() + ": the container was disposed");
    GameObject* root = nullptr;
    {
        // Nothing of the copy wakes before the batch closes, so injection comes first.
        CreationBatch batch;
        root = position != nullptr ? &engine::Instantiate(original, *position, *rotation, parent)
                                   : &engine::Instantiate(original, parent);
        InjectTree(*root);
    }
    return *root;
}

bool ObjectResolver::IsRunning() const
{
    // _scope may point to a scope that is gone, so it is only compared with null; whether the
    // scope lives is asked of _owner.
    return !_disposed && (_scope == nullptr || _owner.TryGetAlive() != nullptr);
}

void ObjectResolver::RunStartIfDue()
{
    if (_started)
        return;
    // Set before the calls, so a Start that leads back here does not start everything twice.
    _started = true;
    RunEach<IStartable>(_startables, _disposed, [](IStartable& e) { e.Start(); });
}

void ObjectResolver::RunTicks()
{
    if (_started)
        RunEach<ITickable>(_tickables, _disposed, [](ITickable& e) { e.Tick(); });
}

void ObjectResolver::RunLateTicks()
{
    if (_started)
        RunEach<ILateTickable>(_lateTickables, _disposed, [](ILateTickable& e) { e.LateTick(); });
}

void ObjectResolver::RunFixedTicks()
{
    if (_started)
        RunEach<IFixedTickable>(_fixedTickables, _disposed, [](IFixedTickable& e) { e.FixedTick(); });
}

void ObjectResolver::Dispose()
{
    if (_disposed)
        return;
    // Set first, so a Dispose call coming back from a child or an owned object returns at once.
    _disposed = true;
    DiRuntime::RemoveContainer(*this);
    _startables.clear();
    _tickables.clear();
    _lateTickables.clear();
    _fixedTickables.clear();

    // Children depend on us, so they end first, the newest first.
    while (!_children.empty())
        _children.back()->Dispose();
    if (_parent != nullptr)
    {
        // This removal is what lets the parent's loop over its children come to an end.
        std::erase(_parent->_children, this);
        _parent = nullptr;
    }

    // Every Dispose runs before the first deletion, so an object can still reach its dependencies
    // in its own Dispose.
    for (auto it = _created.rbegin(); it != _created.rend(); ++it)
    {
        Registration& r = **it;
        if (r.asDisposable != nullptr)
            Guarded([&] { r.asDisposable(r.instance)->Dispose(); });
    }
    std::vector<DiRuntime::Deletion> deletions;
    deletions.reserve(_created.size());
    for (auto it = _created.rbegin(); it != _created.rend(); ++it)
    {
        // The pointer and its destroy function are copied out and the registration is cleared, so
        // no registration keeps the address of a deleted object.
        deletions.push_back({(*it)->instance, (*it)->destroy});
        (*it)->instance = nullptr;
    }
    _created.clear();
    DiRuntime::Delete(std::move(deletions));
}

}
