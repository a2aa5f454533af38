/*
 * Plays a train of pulses as a chain of delayed calls: Play works out how many pulses follow the
 * first, and Pulse plays one and arms the next until that count runs out. Stop and the destructor
 * cut the chain by killing the pending call, which captures this.
 */
#include "services/ContinuousHaptic.h"

#include <climits>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/text/Format.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Haptics.h"
#include "engine/tween/Tween.h"
#include "foundation/settings/Settings.h"
#include "services/HapticFeedback.h"

namespace snowsling
{

namespace
{

constexpr int kEndless = -1;

// A value that is not finite becomes 0, so infinity does not turn into full strength.
float Unit(float value)
{
    return std::isfinite(value) ? engine::Mathf::Clamp01(value) : 0.0f;
}

}

ContinuousHaptic::ContinuousHaptic(float duration, float stepDuration)
    : _stepDuration(stepDuration), _duration(duration)
{
}

ContinuousHaptic::~ContinuousHaptic()
{
    _tween.Kill();
}

void ContinuousHaptic::Play()
{
    if (!Settings::Haptic() || _isPlaying)
        return;
    _tween.Kill();
    if (!(_stepDuration > 0.0f) || !std::isfinite(_stepDuration))
    {
        // Would divide by zero, or arm a pulse every frame without end.
        engine::Debug::LogWarning(engine::Format(
            "ContinuousHaptic: step duration {0} is not above 0; playing one pulse", _stepDuration));
        _steps = 0;
    }
    else if (_duration == -1.0f)
    {
        _steps = kEndless;
    }
    else
    {
        // Play gives the first pulse itself, so _steps holds only the rest: 0.25 s in steps of 0.1
        // s gives ceil(2.5) = 3 pulses and _steps = 2. Huge counts are capped before the cast, as
        // converting a float beyond int's range is undefined.
        const float count = std::ceil(_duration / _stepDuration);
        // Any other negative duration (or one too short to count) is one pulse, never an endless train.
        if (!(count > 0.0f))
            _steps = 0;
        else if (count >= static_cast<float>(INT_MAX))
            _steps = INT_MAX - 1;
        else
            _steps = static_cast<int>(count) - 1;
    }
    Pulse();
    _isPlaying = true;
}

void ContinuousHaptic::Pulse()
{
    if (engine::Haptics::IsVersionSupported())
        engine::Haptics::PlayConstant(_amplitude, _frequency, _stepDuration);
    else
        HapticFeedback::Light();
    if (_steps != kEndless && _steps <= 0)
        return;
    // From 2 the count falls to 1, then 0, and the pulse that finds 0 arms nothing; an endless
    // train keeps its -1.
    if (_steps != kEndless)
        --_steps;
    _tween = engine::Tween::DelayedCall(_stepDuration, engine::TweenTime::Scaled, [this] { Pulse(); });
}

void ContinuousHaptic::Stop()
{
    if (!_isPlaying)
        return;
    _tween.Kill();
    _isPlaying = false;
}

void ContinuousHaptic::SetAmplitude(float amplitude)
{
    _amplitude = Unit(amplitude);
}

void ContinuousHaptic::SetFrequency(float frequency)
{
    _frequency = Unit(frequency);
}

}
