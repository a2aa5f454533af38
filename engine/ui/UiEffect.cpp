/*
 * Keeps the run state that effects share: BeginRun resets the clock, Advance moves it on and
 * EndRun closes the run.
 */
#include "engine/ui/UiEffect.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace engine
{

void UiEffect::Awake()
{
    RectTransform::Of(gameObject());
}

void UiEffect::SetDuration(float seconds)
{
    _duration = std::max(0.0f, seconds);
}

void UiEffect::BeginRun()
{
    ++_playCount;
    _time = 0.0f;
    _playing = true;
}

void UiEffect::EndRun(bool notify)
{
    const bool wasPlaying = _playing;
    // Cleared before the notice, so a listener that starts a new run leaves it playing.
    _playing = false;
    if (notify && wasPlaying)
        _finished.Invoke();
}

void UiEffect::Advance()
{
    _time += _unscaled ? Time::unscaledDeltaTime() : Time::deltaTime();
}

float UiEffect::ClampUnit(float value)
{
    return value != value ? 0.0f : Mathf::Clamp01(value);
}

}
