/*
 * Runs a particle effect through its pooled life. Awake makes the particle system report when it
 * stops, SpawnByPool restarts it, and the stop callback passes the object to the pool system,
 * whose release leads back to DespawnByPool.
 */
#include "foundation/toolkit/PoolableParticle.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/toolkit/IPoolSystem.h"

namespace snowsling
{

void PoolableParticle::Construct(IPoolSystem& poolSystem)
{
    _poolSystem = &poolSystem;
    // A pool system that is not an engine object leaves this handle null.
    _poolSystemObject = engine::Ref<engine::Object>(dynamic_cast<engine::Object*>(&poolSystem));
}

IPoolSystem* PoolableParticle::LivePoolSystem() const
{
    // A raw pointer in a handle that tests false means the pool system was destroyed; with no raw
    // pointer there is nothing to check, and the plain pointer is returned.
    if (_poolSystem != nullptr && _poolSystemObject.RawPointer() != nullptr && !_poolSystemObject)
        return nullptr;
    return _poolSystem;
}

void PoolableParticle::Awake()
{
    if (!particleSystem)
        particleSystem =
            engine::Ref<engine::ParticleSystem>(gameObject().GetComponent<engine::ParticleSystem>());
    if (engine::ParticleSystem* system = particleSystem.TryGet())
        system->main().stopAction = engine::ParticleSystemStopAction::Callback;
    else
        engine::Debug::LogError("[PoolableParticle] " + name() + ": no particle system");
}

engine::GameObject& PoolableParticle::Template()
{
    return gameObject();
}

void PoolableParticle::SpawnByPool()
{
    gameObject().SetActive(true);
    if (engine::ParticleSystem* system = particleSystem.TryGet())
    {
        // This stop only ends emission, so Clear removes particles left from the last run before
        // Play.
        system->Stop(true, engine::ParticleSystemStopBehavior::StopEmitting);
        system->Clear(true);
        system->Play(true);
    }
}

void PoolableParticle::DespawnByPool()
{
    gameObject().SetActive(false);
}

void PoolableParticle::OnParticleSystemStopped()
{
    if (IPoolSystem* pools = LivePoolSystem())
    {
        pools->Despawn(*this);
        return;
    }
    // Not built by a pool (or its pool system is gone): switch off as a finished effect would.
    engine::Debug::LogWarning("[PoolableParticle] " + name() + ": finished with no pool system to return to");
    gameObject().SetActive(false);
}

}
