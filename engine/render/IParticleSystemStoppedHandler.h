#pragma once

namespace engine
{

/// Implemented by components that want to hear when a particle system on their object,
/// whose stop action is Callback, has finished (see ParticleSystem).
class IParticleSystemStoppedHandler
{
public:
    virtual ~IParticleSystemStoppedHandler() = default;
    virtual void OnParticleSystemStopped() = 0;
};

}
