/*
 * Swings an element about the z axis through a fixed table of shrinking angles, played as one
 * sequence. The tweens read the field `_angle`, and SetAngle writes each new value both there and
 * to the local rotation. The last step returns to zero, so a finished wiggle leaves the element
 * unrotated.
 */
#include "ui/widgets/WiggleTween.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

namespace snowsling
{
namespace
{

struct WiggleStep
{
    /// Degrees per unit of amplitude.
    float to;
    /// Share of the duration.
    float length;
    engine::Ease ease;
};

// The lengths add up to 1, so the whole wiggle lasts `_duration`.
constexpr std::array<WiggleStep, 5> kSteps{{
    {20.0f, 0.2f, engine::Ease::OutSine},
    {-15.0f, 0.2f, engine::Ease::InOutSine},
    {5.0f, 0.2f, engine::Ease::InOutSine},
    {-1.0f, 0.3f, engine::Ease::InOutSine},
    {0.0f, 0.1f, engine::Ease::InSine},
}};

}

void WiggleTween::Awake()
{
    _rectTransform = &engine::RectTransform::Of(gameObject());
}

void WiggleTween::OnEnable()
{
    if (_playOnEnable)
        Play();
}

void WiggleTween::SetAngle(float degrees)
{
    _angle = degrees;
    if (engine::RectTransform* rect = _rectTransform.TryGet())
        rect->transform().SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, degrees));
}

void WiggleTween::Play()
{
    _sequence.Kill();
    SetAngle(0.0f);
    _sequence = engine::Tween::Sequence().SetUpdate(true).SetTarget(*this);
    // With a multiplier of 0.5 and a duration of 2, the first step swings to 10 degrees in 0.4.
    for (const WiggleStep& step : kSteps)
        _sequence.Append(engine::Tween::To<float>([this] { return _angle; },
                                                  [this](float value) { SetAngle(value); },
                                                  step.to * _amplitudeMultiplier, step.length * _duration)
                             .SetEase(step.ease));
}

}
