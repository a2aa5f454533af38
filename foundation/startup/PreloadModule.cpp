/*
 * Derives the name that failure reports show from a module's run-time type.
 */
#include "foundation/startup/PreloadModule.h"

#include <typeinfo>

#include "engine/di/TypeId.h"

namespace snowsling
{

std::string PreloadModule::ModuleName() const
{
    std::string name = engine::TypeName(typeid(*this));
    // Namespaces end at the last "::" before any template arguments.
    const std::size_t templateStart = name.find('<');
    // Searching back from the '<' skips scopes inside the arguments: a::B<c::D> gives B<c::D>.
    const std::size_t lastScope = name.rfind("::", templateStart);
    if (lastScope != std::string::npos)
        name.erase(0, lastScope + 2);
    return name;
}

}
