/*
 * Turns integers and floating-point values into a digit string with a decimal scale, then rounds
 * that string in place for the number formats. The producers and RoundDigits leave through
 * Normalize or hand back an empty zero, so later layout can rely on digits without trailing zeros.
 * The floating-point producers expect finite values. IsGroupBoundary and AppendExponent serve the
 * layout step and work on plain counts and culture data instead of a Number.
 */
#include "engine/core/text/detail/DecimalNumber.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "engine/core/text/detail/PatternText.h"

namespace engine::text::detail
{

namespace
{

// Digits are a fraction after an implied point, so dropping trailing zeros keeps the value: "1200"
// with scale 4 becomes "12" with scale 4. Leading zeros are not removed here; callers must not
// leave any.
void Normalize(Number& number)
{
    while (!number.digits.empty() && number.digits.back() == '0')
        number.digits.pop_back();
    if (number.digits.empty())
    {
        number.scale = 0;
        if (!number.floating)
            number.negative = false;
    }
}

/// Digits from "123.456" or "0.00123" text.
Number FromFixedText(std::string_view text, bool negative)
{
    Number number;
    number.negative = negative;
    number.floating = true;
    const std::size_t point = text.find('.');
    const std::string_view integer = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    // "123.456" gives digits 123456 and scale 3.
    if (integer != "0")
    {
        number.digits.assign(integer);
        number.digits.append(fraction);
        number.scale = static_cast<int>(integer.size());
    }
    else
    {
        // Leading zeros have to move into the scale: "0.00123" skips two and gives digits 123 with
        // scale -2.
        std::size_t zeros = 0;
        while (zeros < fraction.size() && fraction[zeros] == '0')
            ++zeros;
        number.digits.assign(fraction.substr(zeros));
        number.scale = -static_cast<int>(zeros);
    }
    Normalize(number);
    return number;
}

template <typename T>
Number ShortestDigitsOf(T value)
{
    Number number;
    number.negative = std::signbit(value);
    number.floating = true;
    if (value == 0)
        return number;
    std::array<char, 64> buffer{};
    // Without a precision, to_chars writes the fewest digits that round-trip for T. Widening a
    // float to double first would turn 0.1f into 0.10000000149011612.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                      std::chars_format::scientific);
    const std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
    const std::size_t e = text.find('e');
    for (char c : text.substr(0, e))
    {
        if (c != '.')
            number.digits += c;
    }
    // Scientific text has one digit before the point and Number has none, hence the + 1: 1.5e+02
    // becomes digits 15 with scale 3.
    number.scale = std::atoi(std::string(text.substr(e + 1)).c_str()) + 1;
    Normalize(number);
    return number;
}

}

Number FromMagnitude(std::uint64_t magnitude, bool negative)
{
    Number number;
    number.negative = negative;
    if (magnitude != 0)
    {
        number.digits = std::to_string(magnitude);
        number.scale = static_cast<int>(number.digits.size());
    }
    Normalize(number);
    return number;
}

Number ExactDigits(double value)
{
    const double magnitude = std::fabs(value);
    int binaryExponent = 0;
    const double fraction = std::frexp(magnitude, &binaryExponent);
    // A double has 53 significant bits, so this product is a whole number. For 0.375 it is 3 *
    // 2^51 with a low bit exponent of -54; shifting out 51 zero bits leaves 3 and -3, so three
    // fraction digits are exact.
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    int lowBitExponent = binaryExponent - 53;
    while (mantissa != 0 && (mantissa & 1U) == 0)
    {
        mantissa >>= 1U;
        ++lowBitExponent;
    }
    const int precision = lowBitExponent < 0 ? -lowBitExponent : 0;
    // Large enough for the longest case, a subnormal with 1074 fraction digits.
    std::array<char, 1500> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                      std::chars_format::fixed, precision);
    return FromFixedText(
        std::string_view(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data())),
        std::signbit(value));
}

Number ShortestDigits(float value)
{
    return ShortestDigitsOf(value);
}

Number ShortestDigits(double value)
{
    return ShortestDigitsOf(value);
}

void RoundDigits(Number& number, int pos, bool exact, Tie tie)
{
    const int size = static_cast<int>(number.digits.size());
    if (pos >= size)
        return;
    bool up = false;
    // A negative pos lies at least one place left of the first digit, so the value is below a
    // tenth of the last kept unit and becomes zero.
    if (pos >= 0)
    {
        const char next = number.digits[pos];
        if (next > '5')
            up = true;
        else if (next == '5')
        {
            const bool moreAfter = pos + 1 < size; // digits carry no trailing zeros
            // With pos 0 there is no kept digit, which counts as even, so an exact 0.5 rounds to 0
            // under ToEven.
            if (moreAfter || !exact || tie == Tie::AwayFromZero)
                up = true;
            else
                up = pos > 0 && (number.digits[pos - 1] - '0') % 2 == 1;
        }
    }
    number.digits.resize(static_cast<std::size_t>(std::max(pos, 0)));
    if (up)
    {
        int i = pos - 1;
        while (i >= 0 && number.digits[i] == '9')
            --i;
        // The carry ran past the first digit: 9.99 cut to two digits becomes "1" with scale 2,
        // which is 10.
        if (i < 0)
        {
            number.digits.assign(1, '1'); // not = "1": GCC 12 reports a false -Wrestrict on it in Release
            number.scale += 1;
        }
        else
        {
            number.digits[i] = static_cast<char>(number.digits[i] + 1);
            // The nines passed by the carry are now zeros and are cut: 1996 at pos 3 ends as "2"
            // with the scale unchanged.
            number.digits.resize(static_cast<std::size_t>(i + 1));
        }
    }
    Normalize(number);
}

// Adds group sizes from the right, repeating the last one: sizes 3 and 2 give boundaries at 3, 5,
// 7 and so on.
bool IsGroupBoundary(int digitsToTheRight, const NumberFormatInfo& info)
{
    if (digitsToTheRight <= 0 || info.NumberGroupSizesCount <= 0)
        return false;
    int total = 0;
    int index = 0;
    while (true)
    {
        const int size = info.NumberGroupSizes[static_cast<std::size_t>(index)];
        // A zero size ends grouping for the digits further left. It also stops the loop, whose
        // total would no longer grow.
        if (size <= 0)
            return false;
        total += size;
        if (total == digitsToTheRight)
            return true;
        if (total > digitsToTheRight)
            return false;
        if (index + 1 < info.NumberGroupSizesCount)
            ++index;
    }
}

void AppendExponent(std::string& out, int exponent, char expChar, int minDigits, bool positiveSign,
                    const NumberFormatInfo& info)
{
    out += expChar;
    if (exponent < 0)
    {
        out += info.NegativeSign;
        exponent = -exponent;
    }
    else if (positiveSign)
    {
        out += info.PositiveSign;
    }
    AppendPadded(out, exponent, minDigits);
}

}
