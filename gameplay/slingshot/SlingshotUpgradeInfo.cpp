/*
 * Starts a tier's effects in two stages: the pole particles in the pre-apply step, then the rope
 * particles and the band's reveal after the base apply step, when effects are asked for.
 */
#include "gameplay/slingshot/SlingshotUpgradeInfo.h"

#include "economy/upgrades/CarUpgradeEffect.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

namespace snowsling
{

void SlingshotUpgradeInfo::OnPreApply()
{
    engine::Transform* parent = transform().parent();
    // A tier without a parent or grandparent gives null here, and the particles are then
    // reparented to null.
    engine::Transform* grandparent = parent != nullptr ? parent->parent() : nullptr;
    for (const engine::Ref<engine::ParticleSystem>& particles : PolesParticles)
    {
        engine::ParticleSystem* live = particles.TryGet();
        if (live == nullptr)
            continue;
        live->transform().SetParent(grandparent);
        live->Play();
    }
}

void SlingshotUpgradeInfo::OnApply(bool fx)
{
    // The base step runs with or without effects.
    UpgradeInfo::OnApply(fx);
    if (!fx)
        return;
    for (const engine::Ref<engine::ParticleSystem>& particles : RopeParticles)
        if (engine::ParticleSystem* live = particles.TryGet())
            live->Play();
    if (CarUpgradeEffect* effect = RopeUpgradeEffect.TryGet())
        effect->PlayUpgrade();
}

}
