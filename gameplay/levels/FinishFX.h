#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace snowsling
{

/// One finish effect of a level (a confetti burst on the ground): a particle system with a sound.
class FinishFX : public engine::Behaviour
{
public:
    /// Plays after `delay` seconds, or at once when delay <= 0.
    virtual void Play(float delay);
    /// Plays the particle system and the sound at the effect's position.
    virtual void Play();

    engine::Vector3 Position() const;
    void SetPosition(const engine::Vector3& position);
};

}
