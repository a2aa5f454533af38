#pragma once

#include <string>

namespace engine
{
class AnimationCurve;
}

namespace snowsling::toolkit
{

/// Range remapping and Roman numerals of the general toolkit.
class MathExtensions
{
public:
    MathExtensions() = delete;

    /// Where `value` lies between oldMin and oldMax (clamped to 0..1; 0 when they are equal),
    /// carried over to newMin..newMax. So equal old ends give newMin.
    static float Remap(float value, float oldMin, float oldMax, float newMin, float newMax);
    /// As above with `curve` evaluated at that position, its output clamped to 0..1, in place of
    /// the position (equal old ends evaluate the curve at 0).
    static float Remap(float value, float oldMin, float oldMax, float newMin, float newMax,
                       const engine::AnimationCurve& curve);

    /// The subtractive Roman numeral ("XIV"); "" for 0 or less. Thousands repeat M (4000 is "MMMM").
    static std::string ToRoman(int number);
};

}
