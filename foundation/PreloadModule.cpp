/*
 * Derives a module's name from its type: demangled where possible, otherwise the mangled text,
 * then stripped of its enclosing scopes.
 */
#include "foundation/PreloadModule.h"

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include <cxxabi.h>

namespace snowsling
{

std::string PreloadModule::ModuleName() const
{
    const char* mangled = typeid(*this).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name =
        status == 0 && demangled != nullptr ? std::string(demangled.get()) : std::string(mangled);
    // Namespaces end at the last "::" before any template arguments.
    const std::size_t templateStart = name.find('<');
    // Scopes inside template arguments are ignored: a::B<c::D> gives B<c::D>. Without a '<' the
    // whole name is searched.
    const std::size_t lastScope = name.rfind("::", templateStart);
    if (lastScope != std::string::npos)
        name.erase(0, lastScope + 2);
    return name;
}

}
