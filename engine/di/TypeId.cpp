#include "engine/di/TypeId.h"

#include <cstdlib>
#include <memory>

#include <cxxabi.h>

namespace engine
{

std::string TypeName(TypeId type)
{
    if (type.info == nullptr)
        return "<unknown type>";
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.info->name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled != nullptr ? std::string(demangled.get())
                                               : std::string(type.info->name());
}

}
