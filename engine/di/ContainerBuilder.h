#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/di/ContainerException.h"
#include "engine/di/IDisposable.h"
#include "engine/di/IInstaller.h"
#include "engine/di/Injectable.h"
#include "engine/di/Injection.h"
#include "engine/di/Registration.h"
#include "engine/di/RegistrationBuilder.h"

namespace engine
{

class LifetimeScope;
class ObjectResolver;

/// Collects registrations, then builds a container from them. Every registration is a single
/// instance. Registration order matters: entry points run in it, registered components and
/// ready instances are injected in it, and the last registration answering for a type is the
/// one resolved.
class ContainerBuilder
{
public:
    ContainerBuilder();
    ~ContainerBuilder();
    ContainerBuilder(const ContainerBuilder&) = delete;
    ContainerBuilder& operator=(const ContainerBuilder&) = delete;

    /// A class the container makes on first need (or at build when it is an entry point),
    /// with its constructor arguments resolved (see Ctor), then injected: its injection
    /// methods (Construct, InjectMethod or InjectMethods, and its bases'), when it has any, are
    /// called right after the constructor, with the same registration parameters. Owned,
    /// disposed when the scope ends (IDisposable) and deleted in reverse creation order; an
    /// object whose injection fails is deleted at once.
    template <typename T>
    RegistrationBuilder<T> Register()
    {
        static_assert(!std::is_abstract_v<T>,
                      "register a concrete class and answer for its interfaces with As<I>()");
        static_assert(!std::is_base_of_v<Component, T>,
                      "components are added to objects; use RegisterComponent");
        Registration& r = Add<T>(RegistrationKind::Created);
        r.create = [](const InjectContext& context) -> void* {
            T* object = detail::CreateInstance<T>(context);
            if constexpr (HasInjectMethod<T>)
            {
                try
                {
                    detail::CallInjectMethods(*object, context);
                }
                catch (...)
                {
                    delete object;
                    throw;
                }
            }
            return object;
        };
        MarkOwned<T>(r);
        return RegistrationBuilder<T>(r);
    }

    /// A ready object, served and driven like the others and injected (its injection
    /// methods, when it has any) when the container is built, but never disposed or
    /// deleted by the container; the caller keeps it alive for as long as the container.
    template <typename T>
    RegistrationBuilder<T> RegisterInstance(T& instance)
    {
        static_assert(!std::is_const_v<T>, "register a mutable instance");
        Registration& r = Add<T>(RegistrationKind::Instance);
        r.instance = &instance;
        SetInjector<T>(r);
        if constexpr (std::is_base_of_v<Component, T>)
            r.sceneObject = Ref<Object>(static_cast<Object&>(instance));
        return RegistrationBuilder<T>(r);
    }

    /// A ready object shared with the caller: kept alive by the container, injected at build
    /// as above, never disposed.
    template <typename T>
    RegistrationBuilder<T> RegisterInstance(std::shared_ptr<T> instance)
    {
        static_assert(!std::is_const_v<T>, "register a mutable instance");
        ENGINE_ASSERT_MSG(instance != nullptr, "RegisterInstance needs an object");
        Registration& r = Add<T>(RegistrationKind::Instance);
        r.instance = instance.get();
        r.keepAlive = std::move(instance);
        SetInjector<T>(r);
        return RegistrationBuilder<T>(r);
    }

    /// An existing scene component: served as a single instance, injected (its injection
    /// methods) when the container is built, never disposed. Once the component is
    /// destroyed, resolving it throws and its entry points stop.
    template <typename T>
    RegistrationBuilder<T> RegisterComponent(T& component)
    {
        static_assert(std::is_base_of_v<Component, T>, "RegisterComponent takes a Component");
        Registration& r = Add<T>(RegistrationKind::Component);
        r.instance = &component;
        r.owner = Ref<Object>(static_cast<Object&>(component));
        r.hasOwner = true;
        r.sceneObject = r.owner;
        SetInjector<T>(r);
        return RegistrationBuilder<T>(r);
    }

    /// A single instance made by `factory(resolver)` on first need, not injected (the factory
    /// calls engine::InjectInto when it wants that). A factory returning
    /// std::unique_ptr<T> hands the object to the container (disposed and deleted with it);
    /// one returning T* keeps ownership. A null result throws.
    template <typename T, typename F>
    RegistrationBuilder<T> RegisterFactory(F factory)
    {
        using Result = std::invoke_result_t<F&, IObjectResolver&>;
        Registration& r = Add<T>(RegistrationKind::Factory);
        if constexpr (std::is_pointer_v<Result>)
        {
            static_assert(std::is_convertible_v<Result, T*>,
                          "the factory must return T* or std::unique_ptr<T>");
            r.create = [f = std::move(factory)](const InjectContext& context) mutable -> void* {
                T* object = f(context.resolver);
                return NotNull<T>(object);
            };
        }
        else
        {
            static_assert(std::is_convertible_v<Result, std::unique_ptr<T>>,
                          "the factory must return T* or std::unique_ptr<T>");
            r.create = [f = std::move(factory)](const InjectContext& context) mutable -> void* {
                std::unique_ptr<T> object = f(context.resolver);
                return NotNull<T>(object.release());
            };
            MarkOwned<T>(r);
        }
        return RegistrationBuilder<T>(r);
    }

    /// Runs once the container is built: after registered components and instances were injected, before
    /// any entry point is made or initialised. Callbacks run in the order added.
    void RegisterBuildCallback(std::function<void(IObjectResolver& resolver)> callback);

    void Install(const Installer& installer);
    void Install(IInstaller& installer);

    /// True when a registration of this builder answers for T (what AsSelf/As said so far;
    /// a registration with no As... call counts for its own type).
    template <typename T>
    bool Exists() const
    {
        return Exists(TypeIdOf<T>());
    }
    bool Exists(TypeId type) const;

    /// A container of these registrations, resolving what it lacks from `parent`. Injects
    /// the registered components and instances, runs the build callbacks, then makes the entry points and
    /// runs every Initialize and then every PostInitialize in registration order; Start and
    /// the ticks follow from the frame loop. Leaves the builder empty.
    std::unique_ptr<ObjectResolver> Build(ObjectResolver* parent = nullptr);

private:
    friend class LifetimeScope;

    template <typename T>
    Registration& Add(RegistrationKind kind)
    {
        using S = std::remove_cv_t<T>;
        auto r = std::make_unique<Registration>();
        r->implementation = TypeIdOf<S>();
        r->kind = kind;
        r->selfCast = [](void* object) -> void* { return object; };
        if constexpr (std::is_base_of_v<IDisposable, S>)
            r->asDisposable = [](void* object) -> IDisposable* { return static_cast<S*>(object); };
        _registrations.push_back(std::move(r));
        return *_registrations.back();
    }

    /// How a ready object (instance or scene component) is injected at build: its mix-in, its
    /// named method, or, for a polymorphic type, a mix-in found at run time.
    template <typename T>
    static void SetInjector(Registration& r)
    {
        if constexpr (std::is_base_of_v<IInjectable, T>)
        {
            static_assert(detail::InjectFromReachesOwnMethods<T>(),
                          "T declares injection methods below the class whose InjectFrom injects it, so they "
                          "would not be called: override it in T, "
                          "void InjectFrom(engine::IObjectResolver& resolver) override { "
                          "engine::InjectInto(*this, resolver); }");
            r.inject = [](void* object, IObjectResolver& resolver) {
                static_cast<T*>(object)->InjectFrom(resolver);
            };
        }
        else if constexpr (HasInjectMethod<T>)
            r.inject = [](void* object, IObjectResolver& resolver) {
                InjectInto(*static_cast<T*>(object), resolver);
            };
        else if constexpr (std::is_polymorphic_v<T>)
            r.inject = [](void* object, IObjectResolver& resolver) {
                if (auto* injectable = dynamic_cast<IInjectable*>(static_cast<T*>(object)))
                    injectable->InjectFrom(resolver);
            };
    }

    template <typename T>
    static void MarkOwned(Registration& r)
    {
        r.destroy = [](void* object) { delete static_cast<T*>(object); };
    }

    template <typename T>
    static void* NotNull(T* object)
    {
        if (object == nullptr)
            ThrowNullFactory(TypeIdOf<T>());
        return object;
    }

    [[noreturn]] static void ThrowNullFactory(TypeId type);

    std::unique_ptr<ObjectResolver> Build(ObjectResolver* parent, LifetimeScope* scope);

    std::vector<std::unique_ptr<Registration>> _registrations;
    std::vector<std::function<void(IObjectResolver&)>> _buildCallbacks;
};

}
