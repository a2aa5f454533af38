#pragma once

#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/Debug.h"
#include "engine/di/IDisposable.h"
#include "engine/di/IFixedTickable.h"
#include "engine/di/IInitializable.h"
#include "engine/di/ILateTickable.h"
#include "engine/di/IPostInitializable.h"
#include "engine/di/IStartable.h"
#include "engine/di/ITickable.h"
#include "engine/di/InterfaceList.h"
#include "engine/di/Registration.h"

namespace engine
{

/// Refines one registration: what it answers for and the constructor arguments it is given.
/// Without any As... call a registration answers for its own type only.
template <typename T>
class RegistrationBuilder
{
public:
    explicit RegistrationBuilder(Registration& registration) : _registration(&registration) {}

    /// Answers for each listed type, which T must be or derive from. Answering for an
    /// entry-point interface (IInitializable, IStartable, ITickable, ...) makes the container
    /// drive that entry point.
    template <typename... Interfaces>
    RegistrationBuilder& As()
    {
        (AddService<Interfaces>(), ...);
        return *this;
    }

    /// Answers for T itself (combine with As or AsImplementedInterfaces for both).
    RegistrationBuilder& AsSelf()
    {
        AddService<T>();
        return *this;
    }

    /// Answers for every entry-point interface T implements (found at compile time) and for
    /// each interface of `T::Interfaces` (an engine::InterfaceList) when T declares one.
    RegistrationBuilder& AsImplementedInterfaces()
    {
        AddIf<IInitializable>();
        AddIf<IPostInitializable>();
        AddIf<IStartable>();
        AddIf<ITickable>();
        AddIf<ILateTickable>();
        AddIf<IFixedTickable>();
        AddIf<IDisposable>();
        if constexpr (requires { typename T::Interfaces; })
            AddList(typename T::Interfaces{});
        return *this;
    }

    /// Gives the constructor (and injection-method) argument of type P (or of the type P
    /// points to) this value instead of resolving it. A pointer or std::reference_wrapper is
    /// kept as a reference to the caller's object; a std::shared_ptr (a loaded asset) gives its
    /// object, kept alive by the registration; any other value is copied and owned by the
    /// registration. Only for classes made by the container (Register<T>).
    template <typename P>
    RegistrationBuilder& WithParameter(P value)
    {
        ENGINE_ASSERT_MSG(_registration->kind == RegistrationKind::Created,
                          "WithParameter applies to classes made by the container");
        InjectParameter parameter;
        if constexpr (std::is_pointer_v<P>)
        {
            using S = std::remove_pointer_t<P>;
            parameter.type = TypeIdOf<S>();
            parameter.object = const_cast<std::remove_cv_t<S>*>(value);
            parameter.isConst = std::is_const_v<S>;
        }
        else if constexpr (IsReferenceWrapper<P>::value)
        {
            using S = typename P::type;
            parameter.type = TypeIdOf<S>();
            parameter.object = const_cast<std::remove_cv_t<S>*>(&value.get());
            parameter.isConst = std::is_const_v<S>;
        }
        else if constexpr (IsSharedPtr<P>::value)
        {
            using S = typename P::element_type;
            parameter.type = TypeIdOf<S>();
            parameter.object = const_cast<std::remove_cv_t<S>*>(value.get());
            parameter.isConst = std::is_const_v<S>;
            parameter.storage = std::const_pointer_cast<std::remove_cv_t<S>>(std::move(value));
        }
        else
        {
            auto copy = std::make_shared<P>(std::move(value));
            parameter.type = TypeIdOf<P>();
            parameter.object = copy.get();
            parameter.storage = std::move(copy);
        }
        for (InjectParameter& existing : _registration->parameters)
        {
            if (existing.type == parameter.type)
            {
                existing = std::move(parameter);
                return *this;
            }
        }
        _registration->parameters.push_back(std::move(parameter));
        return *this;
    }

private:
    template <typename P>
    struct IsReferenceWrapper : std::false_type
    {
    };

    template <typename S>
    struct IsReferenceWrapper<std::reference_wrapper<S>> : std::true_type
    {
    };

    template <typename P>
    struct IsSharedPtr : std::false_type
    {
    };

    template <typename S>
    struct IsSharedPtr<std::shared_ptr<S>> : std::true_type
    {
    };

    template <typename I>
    void AddService()
    {
        static_assert(std::is_base_of_v<I, T> || std::is_same_v<I, T>,
                      "a registration answers only for T or its bases");
        const TypeId type = TypeIdOf<I>();
        for (const ServiceBinding& s : _registration->services)
        {
            if (s.type == type)
                return;
        }
        _registration->services.push_back(ServiceBinding{
            type, [](void* object) -> void* { return static_cast<I*>(static_cast<T*>(object)); }});
    }

    template <typename I>
    void AddIf()
    {
        if constexpr (std::is_base_of_v<I, T>)
            AddService<I>();
    }

    template <typename... Interfaces>
    void AddList(InterfaceList<Interfaces...>)
    {
        (AddService<Interfaces>(), ...);
    }

    Registration* _registration;
};

}
