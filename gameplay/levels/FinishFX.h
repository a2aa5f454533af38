#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine
{
class ParticleSystem;
}

namespace snowsling
{

class AudioClipAsset;

/// One finish effect of a level (a confetti burst on the ground): the particle system on its
/// own object and a sound played where the effect stands.
class FinishFX : public engine::Behaviour
{
public:
    /// Hearing distances of the effect's sound: full up to the minimum, silent from the maximum.
    static constexpr float kSoundMaxDistance = 500.0f;
    static constexpr float kSoundMinDistance = 25.0f;

    /// Plays after `delay` seconds of game time, or at once when delay <= 0.
    virtual void Play(float delay);
    /// Plays the particle system and the sound at the effect's position.
    virtual void Play();

    engine::Vector3 Position() const;
    void SetPosition(const engine::Vector3& position);

    void SetSound(std::shared_ptr<AudioClipAsset> sound) { _sound = std::move(sound); }

protected:
    /// The particle system of this object, taken on first use; null (with one warning) when the
    /// object has none.
    engine::ParticleSystem* ParticleSystem();

private:
    engine::Ref<engine::ParticleSystem> _particleSystem;
    bool _particleSystemTaken = false;
    std::shared_ptr<AudioClipAsset> _sound;
};

}
