// Standard numeric formats (G, D, R, X, F, N, P, E with an optional precision) and the default text
// of numbers; custom patterns are in CustomNumberFormat.cpp.

#include "engine/core/text/detail/NumberFormat.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <type_traits>

#include "engine/core/text/detail/FormatError.h"

namespace engine::text::detail
{

namespace
{

/// The shortest round-trip text switches to exponent form past this many integer digits (or as many
/// digits as the shortest text has, if more), as .NET Core does for double and float: 1e15 prints
/// "1E+15", 1e14 prints "100000000000000", 1e7f prints "1E+07".
constexpr int kDoubleRoundTripDigits = 15;
constexpr int kFloatRoundTripDigits = 7;
/// Custom numeric patterns first cut the value to this many significant digits, as .NET does.
constexpr int kDoubleCustomDigits = 15;
constexpr int kFloatCustomDigits = 7;

// The defaults are what an empty format string means: "G" without a precision, the default text of
// a number.
struct StandardFormat
{
    char letter = 'G';
    int precision = -1; // none given
};

/// A letter followed by at most three digits is a standard format; anything else is a custom pattern.
std::optional<StandardFormat> ParseStandardFormat(std::string_view format)
{
    // "F2" gives the letter F and precision 2, and "N" gives precision -1, which lets the
    // formatters tell "not given" from an explicit 0. "0.#" starts with no letter, "F1234" is too
    // long and "Fx" has a non-digit, so all three are left to the custom formatter.
    if (format.empty())
        return StandardFormat{};
    const char letter = format[0];
    if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z')))
        return std::nullopt;
    // One letter and three digits at most, so the precision cannot exceed 999.
    if (format.size() > 4)
        return std::nullopt;
    int precision = -1;
    if (format.size() > 1)
    {
        precision = 0;
        for (char c : format.substr(1))
        {
            if (c < '0' || c > '9')
                return std::nullopt;
            precision = precision * 10 + (c - '0');
        }
    }
    return StandardFormat{letter, precision};
}

/// Integer part (optionally grouped) and `decimals` fraction digits of an already rounded number.
void AppendFixed(std::string& out, const Number& number, int decimals, bool grouped,
                 const NumberFormatInfo& info)
{
    // The next digit to take from number. It advances through the integer part and carries on into
    // the fraction; scale is the number of digits before the decimal point, so digits "12345" with
    // scale 3 mean 123.45.
    int index = 0;
    if (number.scale > 0)
    {
        for (int remaining = number.scale; remaining > 0; --remaining)
        {
            out += number.DigitAt(index++);
            // remaining - 1 is the count of integer digits still to come. For 1234567 it is 6
            // after the "1", which is where groups of three take their first separator.
            if (grouped && IsGroupBoundary(remaining - 1, info))
                out += info.NumberGroupSeparator;
        }
    }
    else
    {
        out += '0';
    }
    if (decimals <= 0)
        return;
    out += info.NumberDecimalSeparator;
    int position = number.scale; // digit position relative to the decimal point
    // A negative scale means zeros between the point and the first stored digit, and they must not
    // use up index. 0.0012 has digits "12" and scale -2: positions -2 and -1 give "00", then 0 and
    // 1 give "12", so four decimals print "0.0012".
    for (int i = 0; i < decimals; ++i, ++position)
        out += position < 0 ? '0' : number.DigitAt(index++);
}

/// .NET's "G" layout: fixed unless the exponent is past maxDigits or below -4, no trailing zeros.
void AppendGeneral(std::string& out, const Number& number, int maxDigits, char expChar,
                   const NumberFormatInfo& info)
{
    int digitPos = number.scale;
    // The exponent is scale - 1, so a scale of -3 is still fixed: 0.0001234 prints in full, while
    // 0.00001234 with scale -4 becomes "1.234E-05". At the upper end, 123456 cut to three digits
    // has scale 6, which is more than 3, and prints "1.23E+05".
    const bool scientific = digitPos > maxDigits || digitPos < -3;
    // Exponent form has exactly one digit before the point; the real scale is still needed for the
    // exponent below.
    if (scientific)
        digitPos = 1;
    int index = 0;
    const int size = static_cast<int>(number.digits.size());
    if (digitPos > 0)
    {
        for (; digitPos > 0; --digitPos)
            out += number.DigitAt(index++);
    }
    else
    {
        out += '0';
    }
    // The point is written only if something follows it, so a whole number ends without one.
    // digits is read directly in the loop below, within its size, so no padding zeros are added.
    if (index < size || digitPos < 0)
    {
        out += info.NumberDecimalSeparator;
        for (; digitPos < 0; ++digitPos)
            out += '0';
        while (index < size)
            out += number.digits[index++];
    }
    if (scientific)
        AppendExponent(out, number.scale - 1, expChar, 2, true, info);
}

// One digit, the fraction, then an exponent of at least three digits, where AppendGeneral asks for
// two. The caller has already rounded to decimals + 1 digits and written the sign.
void AppendScientific(std::string& out, const Number& number, int decimals, char expChar,
                      const NumberFormatInfo& info)
{
    out += number.DigitAt(0);
    if (decimals > 0)
    {
        out += info.NumberDecimalSeparator;
        for (int i = 1; i <= decimals; ++i)
            out += number.DigitAt(i);
    }
    // Zero has no leading digit to derive an exponent from, so its exponent is fixed at 0.
    AppendExponent(out, number.IsZero() ? 0 : number.scale - 1, expChar, 3, true, info);
}

// Fills the culture's layout: n stands for the digits, % for the percent symbol, - for the
// negative sign, and a space is copied. The digits must come without a sign, as the layout decides
// where it goes. "25.6" gives "25.6 %" under positive layout 0 and "-25.6%" under negative layout
// 1, with the usual symbols.
std::string ApplyPercentPattern(const std::string& digits, bool negative, const NumberFormatInfo& info)
{
    static constexpr std::array<std::string_view, 4> kPositive = {"n %", "n%", "%n", "% n"};
    static constexpr std::array<std::string_view, 12> kNegative = {
        "-n %", "-n%", "-%n", "%-n", "%n-", "n-%", "n%-", "-% n", "n %-", "% n-", "% -n", "n- %"};
    std::string_view pattern;
    // The clamp keeps an out-of-range layout number from a culture inside the table.
    if (negative)
        pattern = kNegative[static_cast<std::size_t>(std::clamp(info.PercentNegativePattern, 0, 11))];
    else
        pattern = kPositive[static_cast<std::size_t>(std::clamp(info.PercentPositivePattern, 0, 3))];
    std::string out;
    for (char c : pattern)
    {
        if (c == 'n')
            out += digits;
        else if (c == '%')
            out += info.PercentSymbol;
        else if (c == '-')
            out += info.NegativeSign;
        else
            out += c;
    }
    return out;
}

/// F, N, P, E on exact digits (integers, or the exact value of a double).
/// Integers round their digit strings half up, as .NET does; floating-point values use kStandardTie.
std::optional<std::string> FormatFixedFamily(Number number, StandardFormat format,
                                             const NumberFormatInfo& info, Tie tie)
{
    std::string out;
    switch (format.letter)
    {
    case 'F':
    case 'f':
    case 'N':
    case 'n':
    {
        const int decimals = format.precision >= 0 ? format.precision : info.NumberDecimalDigits;
        // Counted in significant digits from the first one: 123.456 at two decimals keeps 3 + 2 =
        // 5 and gives 123.46. AppendFixed must run afterwards, because it copies digits and does
        // not round.
        RoundDigits(number, number.scale + decimals, true, tie);
        if (number.negative)
            out += info.NegativeSign;
        AppendFixed(out, number, decimals, format.letter == 'N' || format.letter == 'n', info);
        return out;
    }
    case 'P':
    case 'p':
    {
        const int decimals = format.precision >= 0 ? format.precision : info.PercentDecimalDigits;
        // Moving the decimal point two places multiplies by 100 without any floating-point error:
        // 0.256 goes from scale 0 to 2 and reads 25.6. Zero is left alone, as a larger scale would
        // make AppendFixed write extra integer digits. Rounding comes after the shift, so the
        // precision counts decimals of the percentage.
        if (!number.IsZero())
            number.scale += 2;
        RoundDigits(number, number.scale + decimals, true, tie);
        std::string digits;
        AppendFixed(digits, number, decimals, true, info);
        return ApplyPercentPattern(digits, number.negative, info);
    }
    case 'E':
    case 'e':
    {
        const int decimals = format.precision >= 0 ? format.precision : 6;
        // One digit more than the decimals, for the digit before the point.
        RoundDigits(number, decimals + 1, true, tie);
        if (number.negative)
            out += info.NegativeSign;
        AppendScientific(out, number, decimals, format.letter, info);
        return out;
    }
    default:
        // Tells the caller that the letter is not in this family, so that it can fail with a
        // message for its own kind of number.
        return std::nullopt;
    }
}

template <typename T>
std::string FormatFloating(T value, std::string_view format, const NumberFormatInfo& info)
{
    // NaN and the infinities go first, whatever the format string, as they have no digits to
    // extract or round.
    if (std::isnan(value))
        return std::string(info.NaNSymbol);
    if (std::isinf(value))
        return std::string(value < 0 ? info.NegativeInfinitySymbol : info.PositiveInfinitySymbol);

    constexpr bool isFloat = std::is_same_v<T, float>;
    const auto standard = ParseStandardFormat(format);
    if (!standard)
    {
        // Widening a float to double is exact, so the digits are still those of the float.
        Number number = ExactDigits(static_cast<double>(value));
        RoundDigits(number, isFloat ? kFloatCustomDigits : kDoubleCustomDigits, true);
        return FormatCustomNumber(std::move(number), format, info);
    }

    std::string out;
    switch (standard->letter)
    {
    case 'R':
    case 'r':
    case 'G':
    case 'g':
        // "G" and "G0" mean the shortest text, and so does "R", whose precision is ignored. The
        // exact digits are used only for "G" with a positive precision.
        if (standard->precision <= 0 || standard->letter == 'R' || standard->letter == 'r')
        {
            const Number number = ShortestDigits(value);
            const int roundTrip = isFloat ? kFloatRoundTripDigits : kDoubleRoundTripDigits;
            if (number.negative)
                out += info.NegativeSign;
            // Taking the larger of the two limits keeps a long integer in fixed form:
            // 1234567890123456 has 16 digits and scale 16, so it prints in full although the limit
            // for double is 15.
            AppendGeneral(out, number, std::max(static_cast<int>(number.digits.size()), roundTrip),
                          standard->letter == 'g' ? 'e' : 'E', info);
            return out;
        }
        else
        {
            Number number = ExactDigits(static_cast<double>(value));
            RoundDigits(number, standard->precision, true);
            if (number.negative)
                out += info.NegativeSign;
            AppendGeneral(out, number, standard->precision, standard->letter == 'G' ? 'E' : 'e', info);
            return out;
        }
    default:
        // "D" and "X" end up here too and are refused, since they are for integers only. Nothing
        // is returned after Fail, so it must not return.
        if (auto text =
                FormatFixedFamily(ExactDigits(static_cast<double>(value)), *standard, info, kStandardTie))
            return *text;
        Fail("invalid format string \"" + std::string(format) + "\" for a floating-point number");
    }
}

}

// Works on a magnitude and a separate sign, so the full range of both signed and unsigned 64-bit
// values fits. bytes is the width of the original type and matters only for "X".
std::string FormatIntegerNumber(std::uint64_t magnitude, bool negative, int bytes, std::string_view format,
                                const NumberFormatInfo& info)
{
    const auto standard = ParseStandardFormat(format);
    if (!standard)
        return FormatCustomNumber(FromMagnitude(magnitude, negative), format, info);

    Number number = FromMagnitude(magnitude, negative);
    std::string out;
    switch (standard->letter)
    {
    case 'G':
    case 'g':
        // With a precision, "G" may round and switch to exponent form: 12345 under "G2" becomes
        // "1.2E+04". Without one it falls through to the plain decimal digits.
        if (standard->precision > 0)
        {
            RoundDigits(number, standard->precision, true, Tie::AwayFromZero);
            if (number.negative)
                out += info.NegativeSign;
            AppendGeneral(out, number, standard->precision, standard->letter == 'G' ? 'E' : 'e', info);
            return out;
        }
        [[fallthrough]];
    case 'D':
    case 'd':
    case 'R':
    case 'r':
    {
        std::string digits = std::to_string(magnitude);
        // Only "D" pads, and the width counts digits without the sign, so the sign has to be added
        // after the zeros: -42 under "D5" gives "-00042". A missing precision is -1 and pads
        // nothing.
        const int width = (standard->letter == 'D' || standard->letter == 'd') ? standard->precision : 0;
        if (static_cast<int>(digits.size()) < width)
            digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
        if (negative)
            out += info.NegativeSign;
        out += digits;
        return out;
    }
    case 'X':
    case 'x':
    {
        // Negative values show the two's complement of the original type's width.
        std::uint64_t bits = negative ? ~magnitude + 1 : magnitude;
        // An int of -1 becomes 64 set bits, and the mask leaves 32, giving "FFFFFFFF". Eight-byte
        // values skip the mask, because shifting a 64-bit value by 64 is undefined.
        if (bytes < 8)
            bits &= (std::uint64_t{1} << (bytes * 8)) - 1;
        const char* hex = standard->letter == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
        std::string digits;
        // The lowest four bits come first, so each digit goes in at the front. The body runs at
        // least once, which makes zero print "0".
        do
        {
            digits.insert(digits.begin(), hex[bits & 0xFU]);
            bits >>= 4U;
        } while (bits != 0);
        if (static_cast<int>(digits.size()) < standard->precision)
            digits.insert(0, static_cast<std::size_t>(standard->precision) - digits.size(), '0');
        return digits;
    }
    default:
        if (auto text = FormatFixedFamily(number, *standard, info, Tie::AwayFromZero))
            return *text;
        Fail("invalid format string \"" + std::string(format) + "\" for an integer");
    }
}

std::string FormatFloatingNumber(float value, std::string_view format, const NumberFormatInfo& info)
{
    return FormatFloating(value, format, info);
}

std::string FormatFloatingNumber(double value, std::string_view format, const NumberFormatInfo& info)
{
    return FormatFloating(value, format, info);
}

}
