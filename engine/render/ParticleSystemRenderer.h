#pragma once

#include "engine/render/Renderer.h"

namespace engine
{

/// Draws the particles of the ParticleSystem on its object (materials, flags, visibility).
///
/// Particles have no positions headless, so the bounds are how far any particle can get: a
/// cube around the object's position reaching |startSpeed| × startLifetime plus half the
/// start size on every side while the system has live particles; a zero-size box at the
/// position without a system or without particles.
class ParticleSystemRenderer final : public Renderer
{
public:
    Bounds bounds() const override;
};

}
