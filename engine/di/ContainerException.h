#pragma once

#include <stdexcept>
#include <string>

namespace engine
{

/// A container misuse found at run time: a type nothing answers for, a dependency cycle, a
/// resolution from a disposed container, a missing parent scope. The text names the types
/// involved. Thrown from Resolve and Build; a scope that fails to build in Awake has the
/// exception logged by the frame loop.
class ContainerException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

}
