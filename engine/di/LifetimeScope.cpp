/*
 * Builds one container for a scope, under a parent picked at that moment, and later ends it.
 * Awake, AdoptChild and a parent that has just finished building all lead to Build, which returns
 * at once when the scope is built, being built or disposed. A scope whose parent has no container
 * yet puts itself in that parent's _waiting list, which BuildWaitingChildren empties. Configure
 * and the installers fill the builder first; injection runs later, from the first build callback.
 */
#include "engine/di/LifetimeScope.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/Transform.h"
#include "engine/di/ContainerException.h"
#include "engine/di/DiRuntime.h"
#include "engine/di/ObjectResolver.h"

namespace engine
{

LifetimeScope::LifetimeScope()
{
    DiRuntime::AddScope(*this);
}

LifetimeScope::~LifetimeScope()
{
    Dispose();
    DiRuntime::RemoveScope(*this);
}

void LifetimeScope::SetParent(LifetimeScope* parent)
{
    _parent = parent;
    // Kept apart from the reference so that a parent which died before the build makes
    // ChooseParent throw instead of passing for no parent. Null goes back to the other ways of
    // choosing.
    _hasExplicitParent = parent != nullptr;
}

void LifetimeScope::AddInstaller(Installer installer)
{
    if (installer)
        _installers.push_back(std::move(installer));
}

void LifetimeScope::AutoInject(GameObject& object)
{
    _autoInject.emplace_back(object);
}

IObjectResolver* LifetimeScope::Container() const
{
    return _container != nullptr && !_container->IsDisposed() ? _container.get() : nullptr;
}

void LifetimeScope::Configure(ContainerBuilder& builder)
{
    (void)builder;
}

void LifetimeScope::Awake()
{
    if (autoRun)
        Build();
}

void LifetimeScope::OnDestroy()
{
    Dispose();
}

std::string LifetimeScope::Describe() const
{
    return TypeName(TypeId{nullptr, &typeid(*this)}) + " on '" + gameObject().name() + "'";
}

LifetimeScope* LifetimeScope::ChooseParent() const
{
    if (_hasExplicitParent)
    {
        LifetimeScope* parent = _parent.TryGetAlive();
        if (parent == nullptr || parent->IsDisposed())
            throw ContainerException("The parent scope of " + Describe() + " was destroyed");
        return parent;
    }
    if (_parentMatches != nullptr)
    {
        LifetimeScope* parent = DiRuntime::FindScope(_parentMatches, this);
        if (parent == nullptr)
            throw ContainerException("No live scope of type " + TypeName(_parentType) +
                                     " to be the parent of " + Describe());
        return parent;
    }
    if (LifetimeScope* parent = _enqueuedParent.TryGetAlive(); parent != nullptr && !parent->IsDisposed())
        return parent;
    // The walk starts above this object, so a second scope on the same object is not taken as the
    // parent.
    for (GameObject* o = gameObject().parentObject(); o != nullptr; o = o->parentObject())
    {
        if (auto* parent = o->GetComponent<LifetimeScope>(); parent != nullptr && parent->IsAlive())
            return parent;
    }
    return nullptr;
}

void LifetimeScope::Build()
{
    if (_container != nullptr || _building || _disposed)
        return;
    LifetimeScope* parent = ChooseParent();
    if (parent != nullptr && !parent->IsBuilt())
    {
        // Build can run twice before the parent is ready, for instance from AdoptChild and then
        // from Awake, so the scope is queued only if it is not there yet.
        const bool queued = std::any_of(parent->_waiting.begin(), parent->_waiting.end(),
                                        [this](const Ref<LifetimeScope>& w) { return w.TryGet() == this; });
        if (!queued)
            parent->_waiting.emplace_back(*this);
        return;
    }

    // The flag is cleared even when Configure or the build throws; _container is then still null,
    // so Build can be tried again.
    struct BuildingFlag
    {
        bool& flag;
        explicit BuildingFlag(bool& f) : flag(f) { flag = true; }
        ~BuildingFlag() { flag = false; }
    } building(_building);

    ContainerBuilder builder;
    // First callback: this scope's own tree is injected before any other callback or
    // entry point runs.
    builder.RegisterBuildCallback([this](IObjectResolver& resolver) {
        // _container is still null while callbacks run, so the container comes from the argument.
        // For the same reason a child scope met by InjectTree finds this one unbuilt and waits for
        // BuildWaitingChildren.
        auto& container = static_cast<ObjectResolver&>(resolver);
        container.InjectTree(gameObject());
        for (const Ref<GameObject>& object : _autoInject)
        {
            if (GameObject* o = object.TryGetAlive())
                container.InjectGameObject(*o);
        }
    });
    Configure(builder);
    for (const Installer& installer : _installers)
        builder.Install(installer);
    _container = builder.Build(parent != nullptr ? parent->_container.get() : nullptr, this);
    _builtParent = parent;
    BuildWaitingChildren();
}

void LifetimeScope::BuildWaitingChildren()
{
    std::vector<Ref<LifetimeScope>> waiting;
    // A child's build may dispose this scope, which clears _waiting, so the loop runs over a list
    // taken out beforehand.
    waiting.swap(_waiting);
    for (const Ref<LifetimeScope>& w : waiting)
    {
        if (LifetimeScope* child = w.TryGetAlive())
            child->Build();
    }
}

void LifetimeScope::Dispose()
{
    if (_disposed)
        return;
    _disposed = true;
    _waiting.clear();
    // The ended container is kept, so IsBuilt stays true while Container gives null.
    if (_container != nullptr)
        _container->Dispose();
}

void LifetimeScope::AdoptChild(LifetimeScope& child, Installer installer)
{
    child.SetParent(this);
    child.AddInstaller(std::move(installer));
    child.Build();
}

LifetimeScope& LifetimeScope::CreateChildFromTemplate(const Template& original, Installer installer)
{
    LifetimeScope* child = nullptr;
    {
        CreationBatch batch;
        GameObject& root = engine::Instantiate(original, &transform());
        child = root.GetComponent<LifetimeScope>();
        if (child == nullptr)
            child = &root.AddComponent<LifetimeScope>();
        AdoptChild(*child, std::move(installer));
    }
    return *child;
}

}
