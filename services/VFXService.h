#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/ObjectPool.h"
#include "engine/core/Ref.h"
#include "engine/di/IDisposable.h"
#include "engine/di/ITickable.h"
#include "engine/math/Vector3.h"

namespace engine
{
class GameObject;
class ParticleSystem;
class Template;
}

namespace snowsling
{

class IPlayerEntity;

/// A playing effect that follows an entity's position every tick.
struct AttachedParticle
{
    engine::Ref<engine::ParticleSystem> Particle;
    /// Not owned: must outlive the attachment (the player entity lives as long as its scene,
    /// and an attachment ends with its effect).
    IPlayerEntity* Target = nullptr;
};

/// Plays particle effects from pools, one per effect template, so that frequent effects
/// create no objects once warm. Finished effects go back to their pool by themselves at the
/// first tick after their particles (and their children's) are gone.
///
/// A template is the particle system on a template object: an object named after a template
/// registered with engine::Templates (as "<name>" or as its copy "<name>(Clone)"), which is
/// what its copies are built from, since the engine cannot copy a scene object. Copies live
/// under one holder object, "[VFX_Service_Pool]", kept across scene loads; it outlives both
/// Dispose and the service itself, so effects still playing then finish where they are.
///
/// Registered by the root scope; the container drives Tick and calls Dispose.
class VFXService final : public engine::ITickable, public engine::IDisposable
{
public:
    VFXService();
    /// Leaves the holder and whatever it still holds in place.
    ~VFXService() override;
    VFXService(const VFXService&) = delete;
    VFXService& operator=(const VFXService&) = delete;

    /// A playing copy of the effect at `position` (world space), or null with an error logged
    /// when the template cannot be copied (destroyed before its first play, or named after no
    /// registered template) or its copy has no particle system on its root.
    engine::ParticleSystem* PlayAtPosition(engine::ParticleSystem& effectTemplate, engine::Vector3 position);
    /// PlayAtPosition at the provider's position, then following it every tick while the
    /// effect lives. The provider must outlive the effect or the effect be pooled first.
    engine::ParticleSystem* Play(engine::ParticleSystem& effectTemplate, IPlayerEntity& positionProvider);
    /// Ends an effect early, children included. Not instant: it stops emitting; an effect
    /// in play from this service returns once its particles have died. Instant: it stops
    /// emitting and its particles are cleared; an effect in play from this service returns
    /// (and stops following its target) at once. Any other system (never played here, or
    /// already back in its pool) is stopped the same way and goes to no pool.
    void Pool(engine::ParticleSystem& instance, bool instant);

    void Tick() override;
    /// Destroys every pooled (inactive) copy and forgets the pools and the effects in play;
    /// the holder stays.
    void Dispose() override;

    /// The parent of every copy; null only if someone destroyed it (a new one is made at the
    /// next copy).
    engine::GameObject* Holder() const;

private:
    using Handle = engine::Ref<engine::ParticleSystem>;
    using EffectPool = engine::ObjectPool<Handle>;

    /// Names an object by its slot and generation, readable even after the object is freed.
    static std::uint64_t KeyOf(const Handle& instance);

    EffectPool* PoolFor(engine::ParticleSystem& effectTemplate);
    Handle Create(const engine::Template& source, int templateKey, const std::string& templateName);
    void Return(const Handle& instance);
    void Forget(const Handle& instance);
    engine::GameObject& EnsureHolder();

    std::unordered_map<int, EffectPool> _pools;
    std::unordered_map<std::uint64_t, int> _instanceToTemplateMap;
    std::vector<Handle> _activeParticles;
    std::vector<AttachedParticle> _attachedParticles;
    engine::Ref<engine::GameObject> _holder;
};

}
