#pragma once

namespace engine
{

/// A container entry point. Runs in every fixed step, after behaviours' FixedUpdate, once its scope has
/// started.
/// An exception thrown here is logged and the scope's other entry points still run.
class IFixedTickable
{
public:
    virtual ~IFixedTickable() = default;
    virtual void FixedTick() = 0;
};

}
