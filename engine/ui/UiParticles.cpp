#include "engine/ui/UiParticles.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace engine
{

void UiParticles::Awake()
{
    RectTransform::Of(gameObject());
}

void UiParticles::Update()
{
    if (!_playing)
        return;
    _time += _unscaled ? Time::unscaledDeltaTime() : Time::deltaTime();
    if (_emitting && !_loop && _time >= _emitEnd)
        _emitting = false;
    if (!_emitting && _time >= _emitEnd + _lifetime)
        Finish();
}

void UiParticles::Play()
{
    ++_playCount;
    _time = 0.0f;
    _emitEnd = _duration;
    _playing = true;
    _emitting = true;
    _emitted = Mathf::RoundToInt(static_cast<float>(_burstCount) * _rate);
}

void UiParticles::Stop()
{
    if (!_playing || !_emitting)
        return;
    _emitting = false;
    _emitEnd = _time;
}

void UiParticles::Clear()
{
    _playing = false;
    _emitting = false;
}

void UiParticles::Finish()
{
    _playing = false;
    _emitting = false;
    _finished.Invoke();
}

void UiParticles::SetDuration(float seconds)
{
    _duration = std::max(0.0f, seconds);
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
    _rate = value != value ? 0.0f : Mathf::Clamp01(value);
}

}
