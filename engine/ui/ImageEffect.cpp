#include "engine/ui/ImageEffect.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace engine
{

void ImageEffect::Awake()
{
    RectTransform::Of(gameObject());
}

void ImageEffect::Update()
{
    if (!_playing)
        return;
    _time += _unscaled ? Time::unscaledDeltaTime() : Time::deltaTime();
    if (!_loop && _time >= _duration)
    {
        _playing = false;
        _finished.Invoke();
    }
}

void ImageEffect::Play()
{
    ++_playCount;
    _time = 0.0f;
    _playing = true;
}

void ImageEffect::Stop()
{
    if (!_playing)
        return;
    _playing = false;
    _finished.Invoke();
}

void ImageEffect::Clear()
{
    _playing = false;
}

float ImageEffect::normalizedTime() const
{
    if (_loop)
        return 0.0f;
    if (_duration <= 0.0f)
        return _playing ? 0.0f : 1.0f;
    return Mathf::Clamp01(_time / _duration);
}

void ImageEffect::SetDuration(float seconds)
{
    _duration = std::max(0.0f, seconds);
}

void ImageEffect::SetIntensity(float value)
{
    _intensity = value != value ? 0.0f : Mathf::Clamp01(value);
}

}
