#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <typeinfo>

namespace engine
{

namespace detail
{

// One object per type in the whole program (an inline variable of a class template has
// a single address), so a key compares and hashes as a plain pointer.
template <typename T>
struct TypeTag
{
    static inline const char key = 0;
};

}

/// Identity of a type for the container: cheap to compare and hash, and able to give a
/// readable name for error texts.
struct TypeId
{
    const void* key = nullptr;
    const std::type_info* info = nullptr;

    friend bool operator==(const TypeId& a, const TypeId& b) { return a.key == b.key; }
};

/// The id of T without top-level const/volatile.
template <typename T>
TypeId TypeIdOf()
{
    using S = std::remove_cv_t<T>;
    return TypeId{&detail::TypeTag<S>::key, &typeid(S)};
}

/// The demangled name with its namespaces, e.g. "game::ScoreBoard".
std::string TypeName(TypeId type);
/// The same for a type known at run time (typeid of an object's dynamic type).
std::string TypeName(const std::type_info& info);

template <typename T>
std::string TypeName()
{
    return TypeName(TypeIdOf<T>());
}

struct TypeIdHash
{
    std::size_t operator()(const TypeId& id) const noexcept { return std::hash<const void*>{}(id.key); }
};

}
