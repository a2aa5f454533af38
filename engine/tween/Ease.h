#pragma once

#include <string_view>

namespace engine
{

/// The easing curves of the tween facility: Robert Penner's standard set.
enum class Ease
{
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// Overshoot of the Back eases unless a tween sets its own.
inline constexpr float kDefaultBackOvershoot = 1.70158f;
/// Amplitude of the Elastic eases unless a tween sets its own (values below 1 count as 1).
inline constexpr float kDefaultElasticAmplitude = 1.0f;

/// "OutBack", "InOutQuad", ...
std::string_view EaseName(Ease ease);

/// Eased progress for t in [0, 1]: 0 at 0 and 1 at 1 for every ease (Back and Elastic leave
/// [0, 1] in between). `overshoot` is used by the Back eases, `amplitude` and `period` by the
/// Elastic ones; a period of 0 or less means the standard one (0.3, or 0.45 for InOutElastic).
float EvaluateEase(Ease ease, float t, float overshoot = kDefaultBackOvershoot,
                   float amplitude = kDefaultElasticAmplitude, float period = 0.0f);

}
