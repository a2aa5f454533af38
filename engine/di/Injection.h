#pragma once

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/di/Ctor.h"
#include "engine/di/IObjectResolver.h"
#include "engine/di/InjectContext.h"
#include "engine/di/TypeId.h"

// How the container fills constructor and injection-method arguments. Everything here is
// driven by the argument types alone (see Ctor for the rules per type).

namespace engine
{

namespace detail
{

template <typename T> struct PointerVector : std::false_type
{
};

template <typename S, typename Allocator> struct PointerVector<std::vector<S*, Allocator>> : std::true_type
{
    using Element = S;
};

template <typename T> struct IsCtor : std::false_type
{
};

template <typename... Args> struct IsCtor<Ctor<Args...>> : std::true_type
{
};

/// How an argument is held between resolution and the call: references stay references,
/// except collections, which are built on the spot and so are held by value.
template <typename A>
using ArgStorage =
    std::conditional_t<PointerVector<std::remove_cvref_t<A>>::value, std::remove_cvref_t<A>, A>;

/// The object of a registration parameter; throws when a non-const argument meets a const
/// value, or a reference meets a null pointer.
void* ParameterObject(const InjectParameter& parameter, bool wantsMutable, bool allowsNull);

template <typename A> ArgStorage<A> ResolveArg(const InjectContext& context)
{
    using Bare = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<Bare, IObjectResolver>)
    {
        static_assert(std::is_lvalue_reference_v<A>, "take the resolver as IObjectResolver&");
        return context.resolver;
    }
    else if constexpr (PointerVector<Bare>::value)
    {
        using Element = typename PointerVector<Bare>::Element;
        auto all = context.resolver.ResolveAll<std::remove_cv_t<Element>>();
        return Bare(all.begin(), all.end());
    }
    else if constexpr (std::is_pointer_v<Bare>)
    {
        using S = std::remove_pointer_t<Bare>;
        using Key = std::remove_cv_t<S>;
        if (const InjectParameter* p = context.FindParameter(TypeIdOf<Key>()))
            return static_cast<S*>(ParameterObject(*p, !std::is_const_v<S>, true));
        return context.resolver.TryResolve<Key>();
    }
    else
    {
        using S = std::remove_reference_t<A>;
        using Key = std::remove_cv_t<S>;
        static_assert(!std::is_rvalue_reference_v<A>, "take dependencies as S&, const S&, S* or by value");
        if (const InjectParameter* p = context.FindParameter(TypeIdOf<Key>()))
            return *static_cast<Key*>(
                ParameterObject(*p, std::is_reference_v<A> && !std::is_const_v<S>, false));
        return context.resolver.Resolve<Key>();
    }
}

template <typename T, typename... A, std::size_t... I>
T* ConstructFrom(std::tuple<ArgStorage<A>...>&& args, std::index_sequence<I...>)
{
    return new T(std::get<I>(std::move(args))...);
}

template <typename T, typename... A> T* ConstructWith(const InjectContext& context, Ctor<A...>)
{
    // Braced initialisation resolves the arguments left to right, so objects are made (and
    // later disposed) in an order that follows the declaration.
    std::tuple<ArgStorage<A>...> args{ResolveArg<A>(context)...};
    return ConstructFrom<T, A...>(std::move(args), std::index_sequence_for<A...>{});
}

/// A new T, its constructor arguments resolved through the context.
template <typename T> T* CreateInstance(const InjectContext& context)
{
    if constexpr (requires { typename T::Inject; })
    {
        static_assert(IsCtor<typename T::Inject>::value, "T::Inject must name engine::Ctor<...>");
        return ConstructWith<T>(context, typename T::Inject{});
    }
    else
    {
        static_assert(std::is_default_constructible_v<T>,
                      "a class made by the container declares `using Inject = engine::Ctor<...>;` "
                      "or is default-constructible");
        (void)context;
        return new T();
    }
}

template <typename T> constexpr bool HasNamedInjectMethod = requires
{
    T::InjectMethod;
};

/// `T::InjectMethod` is a static function returning the member pointer (the class is
/// complete inside a function body, which an in-class initialiser is not), or, where the
/// compiler allows it, a static constant holding it.
template <typename T> constexpr auto NamedInjectMethod()
{
    if constexpr (requires { T::InjectMethod(); })
        return T::InjectMethod();
    else
        return T::InjectMethod;
}

template <typename T> constexpr bool HasConstructMethod = requires
{
    &T::Construct;
};

template <typename T, typename M, typename... A, std::size_t... I>
void CallFrom(T& target, M method, std::tuple<ArgStorage<A>...>&& args, std::index_sequence<I...>)
{
    (target.*method)(std::get<I>(std::move(args))...);
}

template <typename T, typename M, typename... A>
void CallWith(T& target, M method, const InjectContext& context)
{
    std::tuple<ArgStorage<A>...> args{ResolveArg<A>(context)...};
    CallFrom<T, M, A...>(target, method, std::move(args), std::index_sequence_for<A...>{});
}

template <typename T, typename C, typename R, typename... A>
void CallInjectMethod(T& target, R (C::*method)(A...), const InjectContext& context)
{
    CallWith<T, R (C::*)(A...), A...>(target, method, context);
}

template <typename T, typename C, typename R, typename... A>
void CallInjectMethod(T& target, R (C::*method)(A...) noexcept, const InjectContext& context)
{
    CallWith<T, R (C::*)(A...) noexcept, A...>(target, method, context);
}

}

/// True when T has an injection method: the one `T::InjectMethod` names, e.g.
///     static constexpr auto InjectMethod() { return &Foo::Setup; }
/// or else `Construct`.
template <typename T>
constexpr bool HasInjectMethod = detail::HasNamedInjectMethod<T> || detail::HasConstructMethod<T>;

/// Calls target's injection method with its arguments resolved through `resolver` (see Ctor
/// for the rules per argument type). The method must not be overloaded.
template <typename T> void InjectInto(T& target, IObjectResolver& resolver)
{
    static_assert(HasInjectMethod<T>, "T has no Construct method and names no InjectMethod");
    InjectContext context{resolver, TypeIdOf<T>(), nullptr, detail::CurrentInjectContext()};
    detail::InjectContextScope current(context);
    if constexpr (detail::HasNamedInjectMethod<T>)
        detail::CallInjectMethod(target, detail::NamedInjectMethod<T>(), context);
    else
        detail::CallInjectMethod(target, &T::Construct, context);
}

}
