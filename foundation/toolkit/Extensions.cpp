/*
 * Turns a level into a growth value and shortens large integers to text. Most formulas take level
 * − 1 as their distance from the start, and several split it into full cycles and a remainder;
 * LinearGrowthWithDegradation uses its index as given. The integer steps go through the wrapping
 * helpers, while CalculateLinearGrowth and GeometricProgression share RoundGrowth for their
 * result. CalculatePartedHybridGrowth builds on GeometricProgression, so a change to the rounding
 * there shifts its values too.
 */
#include "foundation/toolkit/Extensions.h"

#include <cmath>
#include <cstdint>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/text/Culture.h"
#include "engine/core/text/Format.h"
#include "engine/math/Mathf.h"
#include "foundation/storage/PrefsInt.h"

namespace snowsling
{

namespace
{

// 32-bit integer steps that wrap like two's complement instead of overflowing (C++20 defines
// the conversion of an out-of-range unsigned value to int as modular).
int Add32(int a, int b)
{
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

int Sub32(int a, int b)
{
    return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

int Mul32(int a, int b)
{
    return static_cast<int>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

/// Truncating division; `divisor` must not be 0. The lowest int divided by −1 wraps to itself.
int Div32(int dividend, int divisor)
{
    return divisor == -1 ? Sub32(0, dividend) : dividend / divisor;
}

/// The remainder of Div32, with the dividend's sign.
int Mod32(int dividend, int divisor)
{
    // The lowest int % −1 is undefined in C++, though every int divides evenly by −1, so 0 is
    // exact.
    return divisor == -1 ? 0 : dividend % divisor;
}

/// Nearest integer, ties to the even neighbour, saturated at the int range. Rounding the float
/// itself matches rounding it as a double: its fractional part is always exact.
int RoundHalfEven(float value)
{
    return engine::Mathf::SaturatingToInt(engine::Mathf::Round(value));
}

/// The optional snapping to a multiple of five, then the final rounding.
int RoundGrowth(float value, bool round)
{
    // The product is taken in double because five times a saturated int would overflow int. For
    // 13, 13 / 5 = 2.6 rounds to 3 and gives 15.
    if (round)
        value = static_cast<float>(5.0 * static_cast<double>(RoundHalfEven(value / 5.0f)));
    return RoundHalfEven(value);
}

}

float Extensions::CalculateCubicGrowth(int level)
{
    const int n = Sub32(level, 1);
    const int q = n / 5;
    const int r = n % 5;
    // Doubles once per five levels: level 8 has n = 7, q = 1 and r = 2, giving 2 × 1.2 = 2.4. A
    // negative q halves instead.
    const float power = std::ldexp(1.0f, q);
    if (r == 0)
        return power;
    return power * (1.0f + static_cast<float>(r) / 10.0f);
}

float Extensions::CalculatePartedLinearGrowth(int level, float baseValue, int parts, float substepMultiplier)
{
    if (parts == 0)
        return 0.0f;
    const int n = Sub32(level, 1);
    const int q = Div32(n, parts);
    const int r = Mod32(n, parts);
    // With level 8, baseValue 10, parts 5 and substepMultiplier 0.5, one full cycle gives 10 and f
    // = 2 / 5 adds 0.4 × 0.5 × 10, so the result is 12.
    const float f = static_cast<float>(r) / static_cast<float>(parts);
    const float cycles = static_cast<float>(q) * baseValue;
    return cycles + (f < 1.0f ? f * substepMultiplier * baseValue : 0.0f);
}

float Extensions::LinearGrowthWithDegradation(int i, float b, float growthRate, float degradationFactor)
{
    const float fi = static_cast<float>(i);
    // A degradationFactor between 0 and 1 makes the growth rise at first and then sink back
    // towards b, since the power shrinks faster than fi grows.
    return fi * growthRate * engine::Mathf::Pow(degradationFactor, fi) + b;
}

int Extensions::CalculateLinearGrowth(int level, float baseValue, float growthFactor, bool round)
{
    const float value = static_cast<float>(Sub32(level, 1)) * growthFactor + baseValue;
    return RoundGrowth(value, round);
}

int Extensions::GeometricProgression(int level, float baseValue, float growthFactor, bool round)
{
    // Level 1 has exponent 0 and gives baseValue; level 0 has exponent −1 and gives baseValue /
    // growthFactor, which the hybrid formula relies on in its first cycle.
    const float value = engine::Mathf::Pow(growthFactor, static_cast<float>(Sub32(level, 1))) * baseValue;
    return RoundGrowth(value, round);
}

float Extensions::CalculatePartedHybridGrowth(int level, float baseValue, float growthFactor, int parts)
{
    if (parts == 0)
    {
        engine::Debug::LogWarning("CalculatePartedHybridGrowth: parts is 0, so the growth is 0");
        return 0.0f;
    }
    const int n = Sub32(level, 1);
    const int q = Div32(n, parts);
    // The cycle index q is passed as a level, so the exponent is q − 1. Both ends are rounded to
    // integers before they are blended.
    const float p0 = static_cast<float>(GeometricProgression(q, baseValue, growthFactor, false));
    const float p1 = static_cast<float>(GeometricProgression(Add32(q, 1), baseValue, growthFactor, false));
    // n − q × parts is the level's place inside its cycle. Level 8 with baseValue 100,
    // growthFactor 2 and parts 5 has p0 = 100, p1 = 200, s = 0.2 and t = 0.7, giving 0.7 × 120 =
    // 84.
    const float s = engine::Mathf::Clamp01(static_cast<float>(Sub32(n, Mul32(q, parts))) / 10.0f);
    const float t = engine::Mathf::Clamp01(static_cast<float>(n) / 10.0f);
    return t * (p0 + s * (p1 - p0));
}

float Extensions::CalculateGrowth(int level, float baseValue, float growthFactor)
{
    const int n = Sub32(level, 1);
    // Counting steps from 1 makes level 1 give growthFactor × baseValue rather than 0. Level 8
    // with baseValue 10 and growthFactor 2 lies 0.2 of the way from 40 to 60, so it gives 44.
    const int a = Add32(n / 5, 1);
    const float s = engine::Mathf::Clamp01(static_cast<float>(n % 5) / 10.0f);
    const float from = static_cast<float>(a) * growthFactor * baseValue;
    const float to = static_cast<float>(Add32(a, 1)) * growthFactor * baseValue;
    return engine::Mathf::Lerp(from, to, s);
}

std::string Extensions::FormatIdleNumber(int number)
{
    if (number <= 9999)
        return std::to_string(number);
    static constexpr const char* kSuffixes[] = {"K", "M", "B", "T"};
    double value = static_cast<double>(number);
    int divisions = 0;
    // Numbers here exceed 9999, so at least one division happens and the suffix index below cannot
    // be −1. The highest int takes three divisions and ends at "B".
    while (value >= 1000.0)
    {
        value /= 1000.0;
        ++divisions;
    }
    const engine::CultureInfo& culture = engine::CultureInfo::Get(engine::Application::deviceCulture());
    return engine::ToString(value, "0.#", culture) + kSuffixes[divisions - 1];
}

std::string Extensions::FormatIdleNumber(PrefsInt& currency)
{
    return FormatIdleNumber(currency.Value());
}

}
