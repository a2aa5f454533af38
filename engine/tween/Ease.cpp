/*
 * Turns linear progress into eased progress, with EvaluateEase choosing a formula by Ease value.
 * Simple curves are computed in place, while elastic and bounce ones go through the helpers above
 * it. Nothing is stored, so a result depends on the arguments alone. Apart from the sine one, the
 * in-out curves are two formulas that meet at 0.5 when t is 0.5. EaseName reads a table kept
 * parallel to the enum.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>

namespace engine
{

namespace
{

constexpr float kPi = 3.14159265358979323846f;
constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.0f;

float OutBounce(float t)
{
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d)
        return n * t * t;
    if (t < 2.0f / d)
    {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d)
    {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// The phase shift that makes the sine start at the amplitude's peak.
float ElasticShift(float amplitude, float period)
{
    // Taking this branch up to 1 keeps the argument of asin in range and avoids dividing by a zero
    // amplitude.
    if (amplitude <= 1.0f)
        return period / 4.0f;
    // A taller wave needs a sine of only 1 / amplitude where the curve meets its end value.
    // Amplitude 2 with period 0.3 gives 0.3 / 6.283 * asin(0.5), about 0.025.
    return period / kTwoPi * std::asin(1.0f / amplitude);
}

float InElastic(float t, float amplitude, float period)
{
    // The power never decays to 0, so the end points are returned outright.
    if (t <= 0.0f || t >= 1.0f)
        return t <= 0.0f ? 0.0f : 1.0f;
    const float a = std::fmax(amplitude, 1.0f);
    const float s = ElasticShift(amplitude, period);
    const float u = t - 1.0f;
    return -(a * std::pow(2.0f, 10.0f * u) * std::sin((u - s) * kTwoPi / period));
}

float OutElastic(float t, float amplitude, float period)
{
    if (t <= 0.0f || t >= 1.0f)
        return t <= 0.0f ? 0.0f : 1.0f;
    const float a = std::fmax(amplitude, 1.0f);
    const float s = ElasticShift(amplitude, period);
    return a * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * kTwoPi / period) + 1.0f;
}

float InOutElastic(float t, float amplitude, float period)
{
    if (t <= 0.0f || t >= 1.0f)
        return t <= 0.0f ? 0.0f : 1.0f;
    const float a = std::fmax(amplitude, 1.0f);
    const float s = ElasticShift(amplitude, period);
    // Rescales t to -1..1 so the halves join at u = 0, where the wave is -1 / a: the first gives
    // 0.5 and the second -0.5 + 1 = 0.5.
    const float u = 2.0f * t - 1.0f;
    const float wave = std::sin((u - s) * kTwoPi / period);
    if (u < 0.0f)
        return -0.5f * a * std::pow(2.0f, 10.0f * u) * wave;
    return 0.5f * a * std::pow(2.0f, -10.0f * u) * wave + 1.0f;
}

// Indexed by enum value, so the order must be that of Ease. With an entry missing this still
// compiles and leaves an empty name at the end.
constexpr std::array<std::string_view, 31> kNames = {
    "Linear",    "InSine",     "OutSine",     "InOutSine",    "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",      "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",      "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InElastic",  "OutElastic",  "InOutElastic", "InBack",    "OutBack",    "InOutBack",
    "InBounce",  "OutBounce",  "InOutBounce",
};

}

std::string_view EaseName(Ease ease)
{
    // A negative value becomes a huge index, so one bounds check covers both sides.
    const auto index = static_cast<std::size_t>(ease);
    return index < kNames.size() ? kNames[index] : std::string_view("Unknown");
}

float EvaluateEase(Ease ease, float t, float overshoot, float amplitude, float period)
{
    switch (ease)
    {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return t >= 1.0f ? 1.0f : 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine:
        return std::sin(t * kHalfPi);
    case Ease::InOutSine:
        return -0.5f * (std::cos(kPi * t) - 1.0f);
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return -t * (t - 2.0f);
    case Ease::InOutQuad:
        return t < 0.5f ? 2.0f * t * t : -2.0f * t * t + 4.0f * t - 1.0f;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
    {
        const float u = t - 1.0f;
        return u * u * u + 1.0f;
    }
    case Ease::InOutCubic:
    {
        if (t < 0.5f)
            return 4.0f * t * t * t;
        const float u = 2.0f * t - 2.0f;
        return 0.5f * u * u * u + 1.0f;
    }
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::OutQuart:
    {
        const float u = t - 1.0f;
        return 1.0f - u * u * u * u;
    }
    case Ease::InOutQuart:
    {
        if (t < 0.5f)
            return 8.0f * t * t * t * t;
        const float u = t - 1.0f;
        return 1.0f - 8.0f * u * u * u * u;
    }
    case Ease::InQuint:
        return t * t * t * t * t;
    case Ease::OutQuint:
    {
        const float u = t - 1.0f;
        return u * u * u * u * u + 1.0f;
    }
    case Ease::InOutQuint:
    {
        if (t < 0.5f)
            return 16.0f * t * t * t * t * t;
        const float u = 2.0f * t - 2.0f;
        return 0.5f * u * u * u * u * u + 1.0f;
    }
    case Ease::InExpo:
        // At t = 0 the power is still 2^-10, about 0.001, so the start is pinned to 0. OutExpo
        // pins its end likewise.
        return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
    case Ease::OutExpo:
        return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
        if (t <= 0.0f || t >= 1.0f)
            return t <= 0.0f ? 0.0f : 1.0f;
        if (t < 0.5f)
            return 0.5f * std::pow(2.0f, 20.0f * t - 10.0f);
        return 0.5f * (2.0f - std::pow(2.0f, -20.0f * t + 10.0f));
    case Ease::InCirc:
        // Clamping at 0 keeps sqrt from returning NaN when t passes 1.
        return 1.0f - std::sqrt(std::fmax(0.0f, 1.0f - t * t));
    case Ease::OutCirc:
    {
        const float u = t - 1.0f;
        return std::sqrt(std::fmax(0.0f, 1.0f - u * u));
    }
    case Ease::InOutCirc:
    {
        if (t < 0.5f)
            return 0.5f * (1.0f - std::sqrt(std::fmax(0.0f, 1.0f - 4.0f * t * t)));
        const float u = 2.0f * t - 2.0f;
        return 0.5f * (std::sqrt(std::fmax(0.0f, 1.0f - u * u)) + 1.0f);
    }
    case Ease::InElastic:
        return InElastic(t, amplitude, period > 0.0f ? period : 0.3f);
    case Ease::OutElastic:
        return OutElastic(t, amplitude, period > 0.0f ? period : 0.3f);
    case Ease::InOutElastic:
        return InOutElastic(t, amplitude, period > 0.0f ? period : 0.45f);
    case Ease::InBack:
        // Below t = overshoot / (overshoot + 1) the bracket is negative and the curve dips under
        // 0: with 1.70158, t = 0.5 gives 0.25 * -0.351, about -0.088.
        return t * t * ((overshoot + 1.0f) * t - overshoot);
    case Ease::OutBack:
    {
        const float u = t - 1.0f;
        return u * u * ((overshoot + 1.0f) * u + overshoot) + 1.0f;
    }
    case Ease::InOutBack:
    {
        const float s = overshoot * 1.525f;
        if (t < 0.5f)
        {
            const float u = 2.0f * t;
            return 0.5f * (u * u * ((s + 1.0f) * u - s));
        }
        const float u = 2.0f * t - 2.0f;
        return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
    }
    case Ease::InBounce:
        return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t))
                        : 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
    }
    // Reached only by a value that matches no case, which then acts as Linear.
    return t;
}

}
