#pragma once

#include <memory>

#include "gameplay/levels/FinishFX.h"

namespace snowsling
{

/// A finish effect above the vehicle: plays like FinishFX, then its explosion sound after
/// ExplosionDelay() seconds at where it then stands.
class FinishFirework : public FinishFX
{
public:
    /// The explosion is heard fully up to this distance.
    static constexpr float kExplosionMinDistance = 50.0f;

    using FinishFX::Play;
    void Play() override;

    float ExplosionDelay() const { return _explosionDelay; }
    void SetExplosionDelay(float seconds) { _explosionDelay = seconds; }
    void SetExplosionSound(std::shared_ptr<AudioClipAsset> sound) { _explosionSound = std::move(sound); }

private:
    void PlayExplosion();

    float _explosionDelay = 0.0f;
    std::shared_ptr<AudioClipAsset> _explosionSound;
};

}
