#pragma once

// Internal to engine/core/text: the decimal digits that the standard and custom number formats
// round and lay out.

#include <cstdint>
#include <string>

#include "engine/core/text/Culture.h"

namespace engine::text::detail
{

/// Exact or rounded decimal digits: value = 0.d1d2d3... x 10^scale. No leading or trailing zeros;
/// zero has no digits and scale 0.
struct Number
{
    std::string digits;
    int scale = 0;
    bool negative = false;
    /// Floating-point values keep their sign when they round to zero ("-0.00"), integers never do.
    bool floating = false;

    bool IsZero() const { return digits.empty(); }
    char DigitAt(int index) const
    {
        return index >= 0 && index < static_cast<int>(digits.size()) ? digits[index] : '0';
    }
};

/// How standard formats (F, N, P, E, G with a precision) break an exact tie on the binary value.
/// To even, as .NET Core 3.0+ does (its exact digit generation follows IEEE rules):
/// 0.125 -> "0.12" at F2, 2.5 -> "2" at F0, 0.375 -> "0.38".
enum class Tie
{
    AwayFromZero,
    ToEven
};
constexpr Tie kStandardTie = Tie::ToEven;

/// The digits of an integer's magnitude.
Number FromMagnitude(std::uint64_t magnitude, bool negative);

/// Every digit of the binary value. A finite double is m * 2^e, whose decimal expansion ends after
/// max(0, -e) fraction digits (e of the lowest set bit), so fixed notation with that precision is exact.
Number ExactDigits(double value);

/// The shortest digits that read back as the same value of that type.
Number ShortestDigits(float value);
Number ShortestDigits(double value);

/// Cuts the digits to `pos` digits (pos counts from the first significant digit and may be <= 0).
/// `exact` says the digits are the whole exact value, so a lone '5' is a true tie resolved by `tie`;
/// otherwise a '5' rounds up (the half-up rounding .NET applies to already rounded digits).
void RoundDigits(Number& number, int pos, bool exact, Tie tie = kStandardTie);

/// True when a group separator follows the digit that has `digitsToTheRight` integer digits after it.
bool IsGroupBoundary(int digitsToTheRight, const NumberFormatInfo& info);

/// `expChar`, the exponent's sign (the positive one only when asked) and at least `minDigits` digits.
void AppendExponent(std::string& out, int exponent, char expChar, int minDigits, bool positiveSign,
                    const NumberFormatInfo& info);

}
