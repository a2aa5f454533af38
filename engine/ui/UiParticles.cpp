/*
 * Runs a particle burst as two timed phases, emission up to _emitEnd and then a die-out of
 * _lifetime seconds, on the clock of UiEffect.
 */
#include "engine/ui/UiParticles.h"

#include <algorithm>

#include "engine/math/Mathf.h"

namespace engine
{

void UiParticles::Update()
{
    if (!isPlaying())
        return;
    Advance();
    if (_emitting && !loop() && time() >= _emitEnd)
        _emitting = false;
    // With duration 2 and lifetime 1, emission ends at 2 and the run finishes at 3.
    if (!_emitting && time() >= _emitEnd + _lifetime)
        Finish();
}

void UiParticles::Play()
{
    BeginRun();
    _emitEnd = duration();
    _emitting = true;
    _emitted = Mathf::RoundToInt(static_cast<float>(_burstCount) * _rate);
}

void UiParticles::Stop()
{
    if (!isPlaying() || !_emitting)
        return;
    _emitting = false;
    // The die-out counts from the stop: stopped at 0.5 with lifetime 1, the run finishes at 1.5.
    _emitEnd = time();
}

void UiParticles::Clear()
{
    _emitting = false;
    EndRun(false);
}

void UiParticles::Finish()
{
    _emitting = false;
    EndRun(true);
}

void UiParticles::SetLifetime(float seconds)
{
    _lifetime = std::max(0.0f, seconds);
}

void UiParticles::SetBurstCount(int value)
{
    _burstCount = std::max(0, value);
}

void UiParticles::SetRate(float value)
{
    _rate = ClampUnit(value);
}

}
