#pragma once

namespace engine
{

/// A container entry point. Runs once when its scope's container is built, after every registered
/// component was injected, in registration order.
/// An exception thrown here is logged and the scope's other entry points still run.
class IInitializable
{
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

}
