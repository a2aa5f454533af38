#pragma once

namespace engine
{

/// A container entry point. Runs once right after every Initialize of the same scope.
/// An exception thrown here is logged and the scope's other entry points still run.
class IPostInitializable
{
public:
    virtual ~IPostInitializable() = default;
    virtual void PostInitialize() = 0;
};

}
