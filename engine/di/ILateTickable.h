#pragma once

namespace engine
{

/// A container entry point. Runs at the LateUpdate stage of every frame (after behaviours' LateUpdate)
/// once its scope has started.
/// An exception thrown here is logged and the scope's other entry points still run.
class ILateTickable
{
public:
    virtual ~ILateTickable() = default;
    virtual void LateTick() = 0;
};

}
