#pragma once

#include <string>

namespace snowsling
{

class PrefsInt;

/// The upgrade and economy growth formulas and the idle-game number text. Stateless.
///
/// Arithmetic is single-precision float; the integer steps divide 32-bit integers truncating
/// toward zero (the remainder takes the dividend's sign). Integer overflow wraps as two's
/// complement instead of being undefined (level − 1 of the lowest int, lowest int / −1), and
/// float-to-int conversions saturate at the int range (NaN gives 0): those inputs are outside
/// the formulas' use, but they stay defined.
class Extensions
{
public:
    Extensions() = delete;

    /// The income multiplier: 2^q × (1 + r / 10) with n = level − 1, q = n div 5, r = n mod 5.
    /// Levels 1..6 give 1, 1.1, 1.2, 1.3, 1.4, 2; level 0 gives 0.9.
    static float CalculateCubicGrowth(int level);

    /// Every full cycle of `parts` levels adds one `baseValue`; each level inside a cycle adds
    /// (r / parts) × substepMultiplier × baseValue. Level 1 gives 0. `parts` 0 gives 0 for
    /// every level (no division).
    static float CalculatePartedLinearGrowth(int level, float baseValue, int parts, float substepMultiplier);

    /// i × growthRate × degradationFactor^i + b.
    static float LinearGrowthWithDegradation(int i, float b, float growthRate, float degradationFactor);

    /// (level − 1) × growthFactor + baseValue, rounded half to even; with `round` first snapped
    /// to the nearest multiple of five (12.5 gives 10, 17.5 gives 20).
    static int CalculateLinearGrowth(int level, float baseValue, float growthFactor, bool round);

    /// growthFactor^(level − 1) × baseValue, with the same snapping and rounding as
    /// CalculateLinearGrowth.
    static int GeometricProgression(int level, float baseValue, float growthFactor, bool round);

    /// Geometric growth per cycle of `parts` levels, eased in over the first ten levels.
    /// `parts` 0 gives 0 with a warning.
    static float CalculatePartedHybridGrowth(int level, float baseValue, float growthFactor, int parts);

    /// Steps of growthFactor × baseValue every five levels, a tenth of a step per level between.
    static float CalculateGrowth(int level, float baseValue, float growthFactor);

    /// Up to 9999 (negative numbers included) the plain integer; above, the number divided by
    /// 1000 until it is below 1000, written as "0.#" in the device's culture and followed by
    /// "K", "M" or "B" (12500 gives "12.5K", 999999 gives "1000K").
    static std::string FormatIdleNumber(int number);
    /// The stored integer's current value (loading it first), formatted as above.
    static std::string FormatIdleNumber(PrefsInt& currency);
};

}
