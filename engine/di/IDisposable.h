#pragma once

namespace engine
{

/// Released by the container that created the object when its scope ends (the scope is
/// disposed or its object destroyed), in reverse creation order, before the object is
/// deleted. Ready instances and scene components are never disposed by the container.
class IDisposable
{
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

}
