/*
 * Runs one constant vibration at a time and keeps its own record of whether it lasts: _isPlaying
 * is set by Play and cleared by Stop or by a timer of the vibration's length, without asking the
 * platform.
 */
#include "services/PresetContinuousHaptic.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/platform/Haptics.h"
#include "engine/tween/Tween.h"
#include "foundation/settings/Settings.h"

namespace snowsling
{

namespace
{

float Unit(float value)
{
    return std::isfinite(value) ? engine::Mathf::Clamp01(value) : 0.0f;
}

}

PresetContinuousHaptic::~PresetContinuousHaptic()
{
    _tween.Kill();
}

void PresetContinuousHaptic::Play(float duration)
{
    if (!Settings::Haptic())
        return;
    // The earlier timer must go first, or it would clear _isPlaying in the middle of the new
    // vibration.
    Stop();
    _duration = std::isfinite(duration) ? std::max(duration, 0.0f) : 0.0f;
    _isPlaying = true;
    _tween = engine::Tween::DelayedCall(_duration, engine::TweenTime::Real, [this] { _isPlaying = false; });
    engine::Haptics::SetFallbackPreset(engine::HapticPreset::LightImpact);
    engine::Haptics::PlayConstant(_amplitude, _frequency, _duration);
}

void PresetContinuousHaptic::Stop()
{
    _tween.Kill();
    _isPlaying = false;
    engine::Haptics::Stop();
}

void PresetContinuousHaptic::SetAmplitude(float amplitude)
{
    _amplitude = Unit(amplitude);
    // While idle the value is only stored, and the next Play passes it on.
    if (_isPlaying)
        engine::Haptics::UpdateContinuous(_amplitude, _frequency);
}

void PresetContinuousHaptic::SetFrequency(float frequency)
{
    _frequency = Unit(frequency);
    if (_isPlaying)
        engine::Haptics::UpdateContinuous(_amplitude, _frequency);
}

}
