/*
 * Estimates the bounds from the emitter's current main settings, not from where its live particles
 * are.
 */
#include "engine/render/ParticleSystemRenderer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

namespace engine
{

Bounds ParticleSystemRenderer::bounds() const
{
    const ParticleSystem* system = gameObject().GetComponent<ParticleSystem>();
    if (system == nullptr || system->particleCount() == 0)
        return Renderer::bounds();
    const ParticleSystem::MainModule& main = system->main();
    const float reach =
        std::fabs(main.startSpeed) * std::fmax(main.startLifetime, 0.0f) + std::fabs(main.startSize) * 0.5f;
    // Bounds takes the full size: speed 5, lifetime 5 and size 1 reach 25.5, giving a 51-unit
    // cube.
    return Bounds(transform().position(), Vector3::one * (2.0f * reach));
}

}
