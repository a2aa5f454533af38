#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Templates.h"
#include "engine/di/ContainerBuilder.h"
#include "engine/di/IInstaller.h"
#include "engine/di/IObjectResolver.h"
#include "engine/di/TypeId.h"

namespace engine
{

class ObjectResolver;

/// A component that owns one container. Derive and override Configure to register; child
/// scopes resolve what they lack from their parent.
///
/// Building (Awake when `autoRun`, else Build()): Configure, then the added installers, fill
/// a builder; the container is built with the parent's container as its parent. At build the
/// registered components and ready instances are injected, then every injectable component of this scope's
/// own object and below (parts of the tree that carry another scope are left to that scope), then the objects
/// added with AutoInject; then the entry points are made and initialised. Start and the ticks follow from the
/// frame loop (see ObjectResolver and the entry-point interfaces).
///
/// The parent, in order of precedence: SetParent; SetParentType (the first live scope of
/// that type); the scope whose container instantiated this one; the nearest scope on an
/// ancestor object; none (a root scope). A child whose parent is not built yet waits and is
/// built right after its parent.
///
/// Disposing the scope, or destroying it, ends its container (and the containers of its
/// children first). Scopes made with CreateChild live on a child object of this one, so they
/// end with it.
class LifetimeScope : public Component
{
public:
    LifetimeScope();
    ~LifetimeScope() override;

    /// Build in Awake (default). When false the scope waits for Build(). Set before it wakes.
    bool autoRun = true;

    /// Sets the parent scope explicitly; call before the scope builds.
    void SetParent(LifetimeScope* parent);
    /// The parent is the first live scope whose class is (or derives from) TScope, looked up
    /// at build; building throws when there is none.
    template <typename TScope>
    void SetParentType()
    {
        _parentType = TypeIdOf<TScope>();
        _parentMatches = [](const LifetimeScope& scope) {
            return dynamic_cast<const TScope*>(&scope) != nullptr;
        };
    }
    /// The parent used at build; null for a root scope and before build.
    LifetimeScope* Parent() const { return _builtParent.TryGet(); }

    /// Adds registrations made after Configure at build (CreateChild uses this).
    void AddInstaller(Installer installer);
    /// Injects object (and below) with this scope's container when it builds.
    void AutoInject(GameObject& object);

    /// Builds the container now (once). Throws ContainerException when the chosen parent is
    /// gone or a resolution fails; waits instead when the parent is not built yet.
    void Build();
    bool IsBuilt() const { return _container != nullptr; }
    /// The built container; null before build and once disposed.
    IObjectResolver* Container() const;
    /// Ends the container (see ObjectResolver). Once disposed a scope does not build again.
    void Dispose();
    bool IsDisposed() const { return _disposed; }

    /// A new child scope on a new child object of this one, with `installer` adding its
    /// registrations, built at once (or as soon as this scope is built).
    LifetimeScope& CreateChild(Installer installer = {}, std::string name = "LifetimeScope (Child)")
    {
        return CreateChild<LifetimeScope>(std::move(installer), std::move(name));
    }

    template <typename TScope>
    TScope& CreateChild(Installer installer = {}, std::string name = "LifetimeScope (Child)")
    {
        TScope* child = nullptr;
        {
            CreationBatch batch;
            GameObject& object = GameObject::Create(std::move(name), &transform());
            child = &object.AddComponent<TScope>();
            AdoptChild(*child, std::move(installer));
        }
        return *child;
    }

    /// Builds a copy of the template under this scope's object and makes the scope on its
    /// root (one is added when the root has none) a child of this one, with `installer`
    /// added; the copy is injected by the child before anything in it wakes.
    LifetimeScope& CreateChildFromTemplate(const Template& original, Installer installer = {});

    /// Builds when `autoRun`. A derived scope that overrides Awake calls this first.
    void Awake() override;
    /// Disposes. A derived scope that overrides OnDestroy calls this.
    void OnDestroy() override;

protected:
    /// Adds this scope's registrations. Runs once, when the scope builds.
    virtual void Configure(ContainerBuilder& builder);

private:
    friend class ObjectResolver;

    /// Sets the parent and installer of a freshly added child and builds it (inside the
    /// creation batch that made it, so it injects before anything wakes).
    void AdoptChild(LifetimeScope& child, Installer installer);
    LifetimeScope* ChooseParent() const;
    void BuildWaitingChildren();
    std::string Describe() const;

    Ref<LifetimeScope> _parent;
    bool _hasExplicitParent = false;
    TypeId _parentType;
    bool (*_parentMatches)(const LifetimeScope& scope) = nullptr;
    Ref<LifetimeScope> _enqueuedParent;
    Ref<LifetimeScope> _builtParent;
    std::vector<Installer> _installers;
    std::vector<Ref<GameObject>> _autoInject;
    std::vector<Ref<LifetimeScope>> _waiting;
    std::unique_ptr<ObjectResolver> _container;
    bool _building = false;
    bool _disposed = false;
};

}
