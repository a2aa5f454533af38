#pragma once

#include "engine/render/Renderer.h"

namespace engine
{

/// Draws the particles of the ParticleSystem on its object (materials, flags, visibility).
///
/// The bounds are how far a particle can get by its start speed: a cube around the object's
/// position reaching |startSpeed| × startLifetime plus half the start size on every side while
/// the system has live particles; a zero-size box at the position without a system or without
/// particles. They leave out gravity and world-space particles left behind, so the desktop
/// renderer draws particles without culling by them.
class ParticleSystemRenderer final : public Renderer
{
public:
    Bounds bounds() const override;
};

}
