#pragma once

#include <cstddef>
#include <tuple>
#include <type_traits>

// Which methods the container calls to inject an object, found at compile time: the ones a
// class declares (InjectMethods, InjectMethod or Construct) and those of its bases, bases
// first. The calls themselves are in Injection.h.

namespace engine
{

namespace detail
{

template <typename T>
struct AlwaysFalse : std::false_type
{
};

/// What the container needs of an injection method: its class and its signature.
template <typename M>
struct MethodTraits
{
    static constexpr bool isMethod = false;
};

template <typename C, typename R, typename... A>
struct MethodTraits<R (C::*)(A...)>
{
    static constexpr bool isMethod = true;
    using Class = C;
    using Signature = R(A...);
};

template <typename C, typename R, typename... A>
struct MethodTraits<R (C::*)(A...) noexcept>
{
    static constexpr bool isMethod = true;
    using Class = C;
    using Signature = R(A...);
};

template <typename M0, typename... M>
constexpr bool AllOfOneClass()
{
    using First = typename MethodTraits<M0>::Class;
    return (std::is_same_v<typename MethodTraits<M>::Class, First> && ...);
}

}

/// The injection methods one class declares, in call order: what `InjectMethods` returns
/// (made by engine::Methods). `Base`, when not void, names the nearest base class whose
/// injection methods come before these.
template <typename Base, typename... M>
struct MethodList
{
    using BaseClass = Base;
    std::tuple<M...> methods;
};

/// The list a class returns from `InjectMethods`; the container calls them in this order:
///
///     static constexpr auto InjectMethods()
///     {
///         return engine::Methods(&Turret::Construct, &Turret::InitAmmo);
///     }
///
/// Each entry is a non-overloaded member function the class declares itself (`&Foo::X` of a
/// method inherited from a base is refused). The bases' injection methods are called before
/// these without being listed (see README, "Injection methods"); a base that cannot be seen
/// from here, because this class's declarations hide its own, is named first:
/// `engine::Methods<Base>(&Derived::Setup)`.
template <typename Base = void, typename... M>
constexpr MethodList<Base, M...> Methods(M... methods)
{
    static_assert(sizeof...(M) > 0, "engine::Methods lists at least one method");
    static_assert((detail::MethodTraits<M>::isMethod && ...),
                  "engine::Methods takes non-overloaded member functions: "
                  "engine::Methods(&Foo::Construct, &Foo::InitAmmo)");
    if constexpr (sizeof...(M) > 0 && (detail::MethodTraits<M>::isMethod && ...))
        static_assert(
            detail::AllOfOneClass<M...>(),
            "engine::Methods lists methods the class declares itself (&Foo::A, &Foo::B, all "
            "declared in Foo); a base's injection methods are called before them without being listed");
    static_assert(std::is_void_v<Base> || std::is_class_v<Base>,
                  "engine::Methods<Base>(...): Base is a class");
    return MethodList<Base, M...>{std::tuple<M...>(methods...)};
}

namespace detail
{

template <typename L>
struct IsMethodList : std::false_type
{
};

template <typename B, typename... M>
struct IsMethodList<MethodList<B, M...>> : std::true_type
{
};

/// A list engine::Methods accepted (it reports the others).
template <typename L>
struct IsValidMethodList : std::false_type
{
};

template <typename B, typename M0, typename... M>
struct IsValidMethodList<MethodList<B, M0, M...>>
{
    static constexpr bool value = [] {
        if constexpr (MethodTraits<M0>::isMethod && (MethodTraits<M>::isMethod && ...))
            return AllOfOneClass<M0, M...>();
        else
            return false;
    }();
};

/// No injection method in that form.
struct NoMethods
{
    using BaseClass = void;
    std::tuple<> methods;
};

/// The class declaring a form's methods (void for none).
template <typename L>
struct OwnerOf
{
    using type = void;
};

template <typename B, typename M0, typename... M>
struct OwnerOf<MethodList<B, M0, M...>>
{
    using type = typename MethodTraits<M0>::Class;
};

template <typename L>
using OwnerClass = typename OwnerOf<std::remove_cv_t<L>>::type;

template <typename T>
constexpr bool HasMethodList = requires
{
    T::InjectMethods;
};

template <typename T>
constexpr bool HasNamedInjectMethod = requires
{
    T::InjectMethod;
};

template <typename T>
constexpr bool HasConstructMethod = requires
{
    &T::Construct;
};

/// `T::InjectMethods` and `T::InjectMethod` are static functions returning the list or the
/// member pointer (the class is complete inside a function body, which an in-class
/// initialiser is not), or, where the compiler allows it, static constants holding them.
template <typename T>
constexpr auto MethodListOf()
{
    if constexpr (!HasMethodList<T>)
        return NoMethods{};
    else
    {
        constexpr auto list = [] {
            if constexpr (requires { T::InjectMethods(); })
                return T::InjectMethods();
            else
                return T::InjectMethods;
        }();
        using L = std::remove_cv_t<decltype(list)>;
        if constexpr (IsValidMethodList<L>::value)
            return list;
        else if constexpr (IsMethodList<L>::value)
            return NoMethods{}; // reported by engine::Methods
        else
        {
            static_assert(
                AlwaysFalse<T>::value,
                "InjectMethods returns engine::Methods(...): "
                "static constexpr auto InjectMethods() { return engine::Methods(&Foo::A, &Foo::B); }");
            return NoMethods{};
        }
    }
}

template <typename T>
constexpr auto NamedInjectMethodOf()
{
    if constexpr (!HasNamedInjectMethod<T>)
        return NoMethods{};
    else
    {
        constexpr auto method = [] {
            if constexpr (requires { T::InjectMethod(); })
                return T::InjectMethod();
            else
                return T::InjectMethod;
        }();
        using M = std::remove_cv_t<decltype(method)>;
        if constexpr (MethodTraits<M>::isMethod)
            return MethodList<void, M>{std::tuple<M>(method)};
        else
        {
            static_assert(
                AlwaysFalse<T>::value,
                "InjectMethod names one non-overloaded member function "
                "(static constexpr auto InjectMethod() { return &Foo::Setup; }); for several, declare "
                "static constexpr auto InjectMethods() { return engine::Methods(&Foo::A, &Foo::B); }");
            return NoMethods{};
        }
    }
}

template <typename T>
constexpr auto ConstructMethodOf()
{
    if constexpr (!HasConstructMethod<T>)
        return NoMethods{};
    else
    {
        using M = decltype(&T::Construct);
        if constexpr (MethodTraits<M>::isMethod)
            return MethodList<void, M>{std::tuple<M>(&T::Construct)};
        else
        {
            static_assert(AlwaysFalse<T>::value, "Construct, the injection method, is a member function");
            return NoMethods{};
        }
    }
}

/// Two classes neither of which derives from the other.
struct Unrelated
{
};

template <typename A, typename B>
constexpr auto MoreDerivedOf()
{
    if constexpr (std::is_void_v<A>)
        return std::type_identity<B>{};
    else if constexpr (std::is_void_v<B>)
        return std::type_identity<A>{};
    else if constexpr (std::is_same_v<A, Unrelated> || std::is_same_v<B, Unrelated>)
        return std::type_identity<Unrelated>{};
    else if constexpr (std::is_base_of_v<A, B>)
        return std::type_identity<B>{};
    else if constexpr (std::is_base_of_v<B, A>)
        return std::type_identity<A>{};
    else
        return std::type_identity<Unrelated>{};
}

/// The more derived of two classes on one line of inheritance; void counts as none.
template <typename A, typename B>
using MoreDerived = typename decltype(MoreDerivedOf<A, B>())::type;

template <typename Base, typename Derived>
constexpr bool IsProperBase = std::is_class_v<Base>&& std::is_class_v<Derived> &&
                              !std::is_same_v<Base, Derived> && std::is_base_of_v<Base, Derived>;

/// The class named by T's Injectable mix-in (void for none, or for an ambiguous two).
template <typename T>
constexpr auto InjectableClassOf()
{
    if constexpr (requires { typename T::InjectableClass; })
        return std::type_identity<typename T::InjectableClass>{};
    else
        return std::type_identity<void>{};
}

template <typename... T>
struct TypeList
{
};

template <typename List, typename T>
struct Append;

template <typename... T, typename U>
struct Append<TypeList<T...>, U>
{
    using type = TypeList<T..., U>;
};

template <typename List, typename T>
struct Contains;

template <typename... T, typename U>
struct Contains<TypeList<T...>, U>
{
    static constexpr bool value = std::is_void_v<U> || (std::is_same_v<T, U> || ...);
};

/// True when the list holds a method of type M. Used to check that a class's own Construct is
/// in the list it declares: the types tell all methods apart except those of one signature.
template <typename M, typename L>
struct HasMethodOfType : std::false_type
{
};

template <typename M, typename B, typename... N>
struct HasMethodOfType<M, MethodList<B, N...>>
{
    static constexpr bool value = (std::is_same_v<M, N> || ...);
};

template <typename L>
struct FirstMethod
{
    using type = void;
};

template <typename B, typename M0, typename... M>
struct FirstMethod<MethodList<B, M0, M...>>
{
    using type = M0;
};

template <typename T>
struct InjectionChain;

template <>
struct InjectionChain<void>
{
    using Class = void;
    using Classes = TypeList<>;
};

/// The injection methods of T and its bases.
///   Class    the most derived class declaring injection methods visible in T (void: none);
///   own      that class's list: its InjectMethods, else its InjectMethod, else its Construct;
///   Classes  every class whose list is called, bases first, each once.
/// The classes before Class are found from: the base named by engine::Methods<Base>, the
/// class of T's Injectable mix-in, and the classes of the other forms visible in T (a base's
/// Construct when Class declares InjectMethods, say). The nearest of them is the next link,
/// and every one of them must be on the chain that link gives.
template <typename T>
struct InjectionChain
{
private:
    static constexpr auto list = MethodListOf<T>();
    static constexpr auto named = NamedInjectMethodOf<T>();
    static constexpr auto construct = ConstructMethodOf<T>();
    using ListClass = OwnerClass<decltype(list)>;
    using NamedClass = OwnerClass<decltype(named)>;
    using ConstructClass = OwnerClass<decltype(construct)>;
    using Most = MoreDerived<MoreDerived<ListClass, NamedClass>, ConstructClass>;
    static_assert(
        !std::is_same_v<Most, Unrelated>,
        "the class inherits injection methods from two unrelated bases, which is not supported: hide one "
        "base's declaration with the class's own (Construct, InjectMethod or InjectMethods) and call that "
        "base's method from it");

public:
    using Class = std::conditional_t<std::is_same_v<Most, Unrelated>, void, Most>;

    static constexpr auto own = [] {
        if constexpr (std::is_void_v<Class>)
            return NoMethods{};
        else if constexpr (std::is_same_v<ListClass, Class>)
            return list;
        else if constexpr (std::is_same_v<NamedClass, Class>)
            return named;
        else
            return construct;
    }();

private:
    using Own = std::remove_cv_t<decltype(own)>;
    static constexpr bool declaresList = !std::is_void_v<Class> && std::is_same_v<ListClass, Class>;
    static constexpr bool declaresNamed = !std::is_void_v<Class> && std::is_same_v<NamedClass, Class>;
    static constexpr bool declaresConstruct = !std::is_void_v<Class> && std::is_same_v<ConstructClass, Class>;
    static_assert(!(declaresList && declaresNamed),
                  "a class declares InjectMethods or InjectMethod, not both");
    static_assert(
        !declaresConstruct || (!declaresList && !declaresNamed) ||
            HasMethodOfType<typename FirstMethod<std::remove_cv_t<decltype(construct)>>::type, Own>::value,
        "the class declares Construct and an InjectMethods or InjectMethod that leaves it out: list it, "
        "engine::Methods(&Foo::Construct, &Foo::Other), or rename it");

    // The candidates for the next link up the chain, each as the class declaring its methods.
    using Named = typename Own::BaseClass;
    static_assert(std::is_void_v<Named> || IsProperBase<Named, Class>,
                  "engine::Methods<Base>(...) names a base class of the class whose methods it lists");
    static constexpr bool namedHasMethods =
        std::is_void_v<Named> || !std::is_void_v<typename InjectionChain<Named>::Class>;
    static_assert(namedHasMethods, "engine::Methods<Base>(...) names a base that has no injection methods");
    using FromNamed =
        std::conditional_t<IsProperBase<Named, Class>, typename InjectionChain<Named>::Class, void>;

    using Mixed = typename decltype(InjectableClassOf<T>())::type;
    using FromMixed = std::conditional_t<
        IsProperBase<Mixed, T>,
        typename InjectionChain<std::conditional_t<IsProperBase<Mixed, T>, Mixed, void>>::Class, void>;
    using FromMixin = std::conditional_t<IsProperBase<FromMixed, Class>, FromMixed, void>;

    template <typename C>
    using Below = std::conditional_t<IsProperBase<C, Class>, C, void>;
    using Next = MoreDerived<MoreDerived<MoreDerived<FromNamed, FromMixin>, Below<ListClass>>,
                             MoreDerived<Below<NamedClass>, Below<ConstructClass>>>;
    static_assert(
        !std::is_same_v<Next, Unrelated>,
        "the class's bases with injection methods are not on one line of inheritance, which is not "
        "supported: hide one base's declaration with the class's own and call that base's method from it");
    using NextClass = std::conditional_t<std::is_same_v<Next, Unrelated>, void, Next>;
    using Above = typename InjectionChain<NextClass>::Classes;
    static_assert(Contains<Above, FromNamed>::value && Contains<Above, FromMixin>::value &&
                      Contains<Above, Below<ListClass>>::value && Contains<Above, Below<NamedClass>>::value &&
                      Contains<Above, Below<ConstructClass>>::value,
                  "a base's injection methods would be skipped: the class between them hides them; name the "
                  "nearest base with injection methods in its list, engine::Methods<Base>(&Foo::A, ...)");

public:
    using Classes =
        std::conditional_t<std::is_void_v<Class>, TypeList<>, typename Append<Above, Class>::type>;
};

}

}
