/*
 * Plays a particle effect and a positioned sound, either at once or through a delayed call that
 * ends in the same virtual Play(). The particle system is looked up on first need and the result
 * is kept.
 */
#include "gameplay/levels/FinishFX.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "services/AudioExtension.h"

namespace snowsling
{

void FinishFX::Play(float delay)
{
    if (delay <= 0.0f)
    {
        Play();
        return;
    }
    // The callback holds a Ref and checks it, so an effect destroyed during the delay is skipped.
    engine::Tween::DelayedCall(delay, engine::TweenTime::Scaled, [self = engine::Ref<FinishFX>(this)] {
        if (FinishFX* effect = self.TryGetAlive())
            effect->Play();
    }).SetTarget(*this);
}

void FinishFX::Play()
{
    if (engine::ParticleSystem* particles = ParticleSystem())
        particles->Play();
    AudioExtension::Play(_sound.get(), Position(), kSoundMaxDistance, kSoundMinDistance);
}

engine::Vector3 FinishFX::Position() const
{
    return transform().position();
}

void FinishFX::SetPosition(const engine::Vector3& position)
{
    transform().SetPosition(position);
}

engine::ParticleSystem* FinishFX::ParticleSystem()
{
    if (!_particleSystemTaken)
    {
        // Set before the lookup, so a missing component is searched for and warned about once.
        _particleSystemTaken = true;
        _particleSystem = gameObject().GetComponent<engine::ParticleSystem>();
        if (!_particleSystem)
            engine::Debug::LogWarning("Finish effect '" + gameObject().name() + "' has no particle system");
    }
    return _particleSystem.TryGet();
}

}
