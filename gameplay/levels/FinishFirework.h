#pragma once

#include "gameplay/levels/FinishFX.h"

namespace snowsling
{

/// A finish effect above the vehicle: plays like FinishFX, then its explosion sound after a delay.
class FinishFirework : public FinishFX
{
public:
    using FinishFX::Play;
    void Play() override;

    float ExplosionDelay() const { return _explosionDelay; }
    void SetExplosionDelay(float seconds) { _explosionDelay = seconds; }

private:
    float _explosionDelay = 0.0f;
};

}
