/*
 * Words the errors of failed resolutions and checks objects passed as registration parameters. The
 * names come from the InjectContext chain, linked from the innermost resolution outwards, so these
 * functions must run while that chain is still in place.
 */
#include "engine/di/ContainerException.h"

#include <algorithm>
#include <vector>

#include "engine/di/InjectContext.h"
#include "engine/di/Injection.h"

namespace engine
{

namespace
{

/// The requesters of the resolution in progress, outermost first.
std::vector<TypeId> CurrentPath()
{
    std::vector<TypeId> path;
    for (const InjectContext* c = detail::CurrentInjectContext(); c != nullptr; c = c->outer)
        path.push_back(c->requester);
    return {path.rbegin(), path.rend()};
}

std::string Join(const std::vector<TypeId>& path)
{
    std::string text;
    for (std::size_t i = 0; i < path.size(); ++i)
    {
        if (i > 0)
            text += " -> ";
        text += TypeName(path[i]);
    }
    return text;
}

}

void detail::ThrowUnresolved(TypeId missing)
{
    const InjectContext* current = CurrentInjectContext();
    // Without a context the request came from outside any injection, so there is no requester to
    // name.
    if (current == nullptr)
        throw ContainerException("Cannot resolve " + TypeName(missing) + ": nothing is registered for it");
    std::string text = "Cannot resolve " + TypeName(missing) + " needed by " + TypeName(current->requester);
    const std::vector<TypeId> path = CurrentPath();
    // A single-entry path would only repeat the requester. If A needs B and B needs a missing C,
    // the text ends "needed by B (resolving A -> B)".
    if (path.size() > 1)
        text += " (resolving " + Join(path) + ")";
    throw ContainerException(text);
}

void detail::ThrowCycle(TypeId again)
{
    std::vector<TypeId> path = CurrentPath();
    // Requesters before the repeated type are not part of the loop: path A, B, C with B requested
    // again reads "B -> C -> B".
    auto first = std::find(path.begin(), path.end(), again);
    if (first != path.end())
        path.erase(path.begin(), first);
    path.push_back(again);
    throw ContainerException("Circular dependency: " + Join(path));
}

void* detail::ParameterObject(const InjectParameter& parameter, bool wantsMutable, bool allowsNull)
{
    const InjectContext* current = CurrentInjectContext();
    const std::string owner = current != nullptr ? TypeName(current->requester) : std::string("<unknown>");
    if (parameter.object == nullptr && !allowsNull)
        throw ContainerException("The parameter " + TypeName(parameter.type) + " given to " + owner +
                                 " is null");
    // The returned void* carries no constness, so the mismatch has to be refused before it is
    // handed over.
    if (parameter.isConst && wantsMutable)
        throw ContainerException("The parameter " + TypeName(parameter.type) + " given to " + owner +
                                 " is const, but the constructor takes it mutable");
    return parameter.object;
}

}
