#pragma once

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/di/Ctor.h"
#include "engine/di/IObjectResolver.h"
#include "engine/di/InjectContext.h"
#include "engine/di/InjectMethods.h"
#include "engine/di/TypeId.h"

// How the container fills constructor and injection-method arguments. Everything here is
// driven by the argument types alone (see Ctor for the rules per type).

namespace engine
{

template <typename T>
class Injectable;

namespace detail
{

template <typename T>
struct PointerVector : std::false_type
{
};

template <typename S, typename Allocator>
struct PointerVector<std::vector<S*, Allocator>> : std::true_type
{
    using Element = S;
};

template <typename T>
struct IsCtor : std::false_type
{
};

template <typename... Args>
struct IsCtor<Ctor<Args...>> : std::true_type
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

template <typename A>
ArgStorage<A> ResolveArg(const InjectContext& context)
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

template <typename T, typename... A>
T* ConstructWith(const InjectContext& context, Ctor<A...>)
{
    // Braced initialisation resolves the arguments left to right, so objects are made (and
    // later disposed) in an order that follows the declaration.
    std::tuple<ArgStorage<A>...> args{ResolveArg<A>(context)...};
    return ConstructFrom<T, A...>(std::move(args), std::index_sequence_for<A...>{});
}

/// A new T, its constructor arguments resolved through the context.
template <typename T>
T* CreateInstance(const InjectContext& context)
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

template <typename T, typename Signature>
struct MemberPointerOf;

template <typename T, typename R, typename... A>
struct MemberPointerOf<T, R(A...)>
{
    using type = R (T::*)(A...);
};

/// True when a and b, both injection methods of T, are one method: same signature and equal
/// as members of T (a base's virtual method and the override T's class lists compare equal
/// when that base is a primary base, as under single inheritance).
template <typename T, typename A, typename B>
bool SameMethod(A a, B b)
{
    using Signature = typename MethodTraits<A>::Signature;
    if constexpr (!std::is_same_v<Signature, typename MethodTraits<B>::Signature>)
        return false;
    else
    {
        using P = typename MemberPointerOf<T, Signature>::type;
        if constexpr (std::is_convertible_v<A, P> && std::is_convertible_v<B, P>)
            return static_cast<P>(a) == static_cast<P>(b);
        else
            return false;
    }
}

template <typename T, std::size_t I, typename Tuple, std::size_t... J>
bool CalledBefore(const Tuple& all, std::index_sequence<J...>)
{
    return (SameMethod<T>(std::get<J>(all), std::get<I>(all)) || ...);
}

template <typename T, std::size_t I, typename Tuple>
void CallUnlessCalled(T& target, const Tuple& all, const InjectContext& context)
{
    if (!CalledBefore<T, I>(all, std::make_index_sequence<I>{}))
        CallInjectMethod(target, std::get<I>(all), context);
}

template <typename T, typename Tuple, std::size_t... I>
void CallEach(T& target, const Tuple& all, const InjectContext& context, std::index_sequence<I...>)
{
    (CallUnlessCalled<T, I>(target, all, context), ...);
}

/// Every injection method of T's chain, bases first.
template <typename T, typename... C>
constexpr auto AllInjectMethods(TypeList<C...>)
{
    return std::tuple_cat(InjectionChain<C>::own.methods...);
}

/// Calls T's injection methods and its bases' (see InjectionChain), bases first, each once,
/// their arguments resolved through `context`.
template <typename T>
void CallInjectMethods(T& target, const InjectContext& context)
{
    static constexpr auto all = AllInjectMethods<T>(typename InjectionChain<T>::Classes{});
    CallEach(target, all, context,
             std::make_index_sequence<std::tuple_size_v<std::remove_cv_t<decltype(all)>>>{});
}

/// False when T mixes in Injectable (or overrides InjectFrom) above the most derived class
/// declaring its injection methods, so that InjectFrom would inject it as that base only.
template <typename T>
constexpr bool InjectFromReachesOwnMethods()
{
    using From = typename MethodTraits<decltype(&T::InjectFrom)>::Class;
    using Own = typename InjectionChain<T>::Class;
    if constexpr (requires { typename From::InjectableClass; })
    {
        using Mixed = typename From::InjectableClass;
        if constexpr (std::is_same_v<From, Injectable<Mixed>> && std::is_base_of_v<Mixed, T>)
            return std::is_same_v<typename InjectionChain<Mixed>::Class, Own>;
        else
            return std::is_void_v<Own> || std::is_base_of_v<Own, From>;
    }
    else
        return std::is_void_v<Own> || std::is_base_of_v<Own, From>;
}

}

/// True when T has injection methods: its own (`InjectMethods`, `InjectMethod` or `Construct`)
/// or a base's.
template <typename T>
constexpr bool HasInjectMethod =
    detail::HasMethodList<T> || detail::HasNamedInjectMethod<T> || detail::HasConstructMethod<T>;

/// Calls target's injection methods, its bases' first, with their arguments resolved through
/// `resolver` (see Ctor for the rules per argument type). See InjectMethods.h and the README.
template <typename T>
void InjectInto(T& target, IObjectResolver& resolver)
{
    static_assert(HasInjectMethod<T>, "T has no Construct method and names no InjectMethod or InjectMethods");
    InjectContext context{resolver, TypeIdOf<T>(), nullptr, detail::CurrentInjectContext()};
    detail::InjectContextScope current(context);
    detail::CallInjectMethods(target, context);
}

}
