#pragma once

namespace engine
{

/// A container entry point. Runs once at the first Update stage of the frame loop after its scope was
/// built, before any tick of that scope; after every Initialize and PostInitialize.
/// An exception thrown here is logged and the scope's other entry points still run.
class IStartable
{
public:
    virtual ~IStartable() = default;
    virtual void Start() = 0;
};

}
