/*
 * Turns a type's identity into readable text, falling back to fixed or mangled text when no
 * demangled name is available.
 */
#include "engine/di/TypeId.h"

#include <cstdlib>
#include <memory>

#include <cxxabi.h>

namespace engine
{

std::string TypeName(TypeId type)
{
    return type.info != nullptr ? TypeName(*type.info) : "<unknown type>";
}

std::string TypeName(const std::type_info& info)
{
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so it must be released with std::free.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(info.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled != nullptr ? std::string(demangled.get()) : std::string(info.name());
}

}
