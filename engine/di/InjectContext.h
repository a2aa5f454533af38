#pragma once

#include <memory>
#include <vector>

#include "engine/di/TypeId.h"

namespace engine
{

class IObjectResolver;

/// A value given at registration for one constructor (or injection method) argument type.
struct InjectParameter
{
    TypeId type; // the argument's type without reference, pointer and const
    void* object = nullptr; // the value, of that type
    bool isConst = false; // given as a pointer or reference to const
    std::shared_ptr<void> storage; // owns `object` when the value was given by copy
};

/// One step of a resolution: the object being built or injected, the container serving its
/// dependencies and the parameters of its registration. Steps form a chain (outer) that the
/// container uses to name the path in error texts and to find cycles.
struct InjectContext
{
    IObjectResolver& resolver;
    TypeId requester;
    const std::vector<InjectParameter>* parameters = nullptr;
    const InjectContext* outer = nullptr;

    /// The parameter given for `type`, or null.
    const InjectParameter* FindParameter(TypeId type) const
    {
        if (parameters == nullptr)
            return nullptr;
        for (const InjectParameter& p : *parameters)
        {
            if (p.type == type)
                return &p;
        }
        return nullptr;
    }
};

namespace detail
{

/// The innermost resolution step in progress on the game thread, or null.
const InjectContext* CurrentInjectContext();

/// Makes `context` the innermost step for its lifetime.
class InjectContextScope
{
public:
    explicit InjectContextScope(const InjectContext& context);
    ~InjectContextScope();
    InjectContextScope(const InjectContextScope&) = delete;
    InjectContextScope& operator=(const InjectContextScope&) = delete;

private:
    const InjectContext* _previous;
};

/// Throws ContainerException: nothing answers for `missing`. Names the object being built
/// (and the path to it) when called during a resolution.
[[noreturn]] void ThrowUnresolved(TypeId missing);

/// Throws ContainerException naming the chain that leads back to `again`, which is already
/// being built.
[[noreturn]] void ThrowCycle(TypeId again);

}

}
