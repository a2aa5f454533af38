#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Injectable.h"
#include "engine/render/IParticleSystemStoppedHandler.h"
#include "foundation/toolkit/IPoolableItem.h"

namespace engine
{
class ParticleSystem;
}

namespace snowsling
{

class IPoolSystem;

/// A pooled particle effect: each spawn replays its particle system from the start, and once
/// the system has finished the effect returns itself to its pool.
///
/// Awake does the set-up an editor would check: an empty `particleSystem` is taken from the
/// component's own object and its stop action is set to call this component back. Without a
/// particle system (logged as "[PoolableParticle] <name>: no particle system") the effect is
/// still spawned and returned, but nothing returns it by itself.
class PoolableParticle final : public engine::Behaviour,
                               public IPoolableItem,
                               public engine::IParticleSystemStoppedHandler,
                               public engine::Injectable<PoolableParticle>
{
public:
    engine::Ref<engine::ParticleSystem> particleSystem;
    std::shared_ptr<const snowsling::PoolConfig> poolConfig;

    /// Injected when the pool builds the instance. The pool system must outlive the instance
    /// unless it is a component (then it is held by weak handle).
    void Construct(IPoolSystem& poolSystem);

    void Awake() override;

    engine::GameObject& Template() override;
    const snowsling::PoolConfig* PoolConfig() const override { return poolConfig.get(); }
    void CreateByPool() override {}
    /// Activates the object and replays the particle systems below from the start.
    void SpawnByPool() override;
    /// Deactivates the object.
    void DespawnByPool() override;
    void DestroyByPool() override {}

    /// Returns this effect to its pool.
    void OnParticleSystemStopped() override;

private:
    IPoolSystem* LivePoolSystem() const;

    IPoolSystem* _poolSystem = nullptr;
    engine::Ref<engine::Object> _poolSystemObject;
};

}
