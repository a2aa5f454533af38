/*
 * Carries a value from one range to another and writes integers as Roman numerals. Both Remap
 * forms get their clamped position from RemapPosition, and the second passes it through a curve
 * before scaling.
 */
#include "foundation/toolkit/MathExtensions.h"

#include "engine/math/AnimationCurve.h"
#include "engine/math/Mathf.h"

namespace snowsling::toolkit
{

namespace
{

float RemapPosition(float value, float oldMin, float oldMax)
{
    // Equal ends would divide by zero. A reversed range works: 7.5 between 10 and 0 gives −2.5 /
    // −10 = 0.25.
    if (oldMin == oldMax)
        return 0.0f;
    return engine::Mathf::Clamp01((value - oldMin) / (oldMax - oldMin));
}

}

float MathExtensions::Remap(float value, float oldMin, float oldMax, float newMin, float newMax)
{
    return newMin + (newMax - newMin) * RemapPosition(value, oldMin, oldMax);
}

float MathExtensions::Remap(float value, float oldMin, float oldMax, float newMin, float newMax,
                            const engine::AnimationCurve& curve)
{
    const float t = engine::Mathf::Clamp01(curve.Evaluate(RemapPosition(value, oldMin, oldMax)));
    return newMin + (newMax - newMin) * t;
}

std::string MathExtensions::ToRoman(int number)
{
    struct Numeral
    {
        int value;
        const char* text;
    };
    // The order must stay descending, with the subtractive pairs in place, because the loop takes
    // the largest value that fits: 14 takes X, then IV. With 1 ahead of 4 it would end in IIII.
    static constexpr Numeral kNumerals[] = {
        {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
        {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"},
    };
    std::string result;
    for (const Numeral& numeral : kNumerals)
    {
        while (number >= numeral.value)
        {
            result += numeral.text;
            number -= numeral.value;
        }
    }
    return result;
}

}
