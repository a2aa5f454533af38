#pragma once

namespace engine
{

/// A container entry point. Runs at the Update stage of every frame (after behaviours' Update) once its
/// scope has started.
/// An exception thrown here is logged and the scope's other entry points still run.
class ITickable
{
public:
    virtual ~ITickable() = default;
    virtual void Tick() = 0;
};

}
