/*
 * Adds a second, later sound to the base effect, started directly or by a delayed call.
 */
#include "gameplay/levels/FinishFirework.h"

#include "engine/tween/Tween.h"
#include "services/AudioExtension.h"

namespace snowsling
{

void FinishFirework::Play()
{
    // The base's Play(float) also ends in this override, so the delays add up: 0.2 s before the
    // start and 1 s to the explosion sound at 1.2 s.
    FinishFX::Play();
    if (_explosionDelay <= 0.0f)
    {
        PlayExplosion();
        return;
    }
    engine::Tween::DelayedCall(_explosionDelay, engine::TweenTime::Scaled,
                               [self = engine::Ref<FinishFirework>(this)] {
                                   if (FinishFirework* firework = self.TryGetAlive())
                                       firework->PlayExplosion();
                               })
        .SetTarget(*this);
}

void FinishFirework::PlayExplosion()
{
    AudioExtension::Play(_explosionSound.get(), Position(), kSoundMaxDistance, kExplosionMinDistance);
}

}
