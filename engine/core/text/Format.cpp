#include "engine/core/text/Format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Debug.h"

namespace engine
{

namespace
{

/// A malformed composite pattern or format string. Never leaves this file: the public functions catch
/// it, log it and hand back the pattern.
struct FormatError
{
    std::string message;
};

[[noreturn]] void Fail(std::string message)
{
    throw FormatError{std::move(message)};
}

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

/// The shortest round-trip text switches to exponent form past this many integer digits (or as many
/// digits as the shortest text has, if more), as .NET Core does for double and float: 1e15 prints
/// "1E+15", 1e14 prints "100000000000000", 1e7f prints "1E+07".
constexpr int kDoubleRoundTripDigits = 15;
constexpr int kFloatRoundTripDigits = 7;
/// Custom numeric patterns first cut the value to this many significant digits, as .NET does.
constexpr int kDoubleCustomDigits = 15;
constexpr int kFloatCustomDigits = 7;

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
    if (integer != "0")
    {
        number.digits.assign(integer);
        number.digits.append(fraction);
        number.scale = static_cast<int>(integer.size());
    }
    else
    {
        std::size_t zeros = 0;
        while (zeros < fraction.size() && fraction[zeros] == '0')
            ++zeros;
        number.digits.assign(fraction.substr(zeros));
        number.scale = -static_cast<int>(zeros);
    }
    Normalize(number);
    return number;
}

/// Every digit of the binary value. A finite double is m * 2^e, whose decimal expansion ends after
/// max(0, -e) fraction digits (e of the lowest set bit), so fixed notation with that precision is exact.
Number ExactDigits(double value)
{
    const double magnitude = std::fabs(value);
    int binaryExponent = 0;
    const double fraction = std::frexp(magnitude, &binaryExponent);
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    int lowBitExponent = binaryExponent - 53;
    while (mantissa != 0 && (mantissa & 1U) == 0)
    {
        mantissa >>= 1U;
        ++lowBitExponent;
    }
    const int precision = lowBitExponent < 0 ? -lowBitExponent : 0;
    std::array<char, 1500> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                      std::chars_format::fixed, precision);
    return FromFixedText(
        std::string_view(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data())),
        std::signbit(value));
}

/// The shortest digits that read back as the same value of type T.
template <typename T> Number ShortestDigits(T value)
{
    Number number;
    number.negative = std::signbit(value);
    number.floating = true;
    if (value == 0)
        return number;
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                      std::chars_format::scientific);
    const std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
    const std::size_t e = text.find('e');
    for (char c : text.substr(0, e))
    {
        if (c != '.')
            number.digits += c;
    }
    number.scale = std::atoi(std::string(text.substr(e + 1)).c_str()) + 1;
    Normalize(number);
    return number;
}

/// Cuts the digits to `pos` digits (pos counts from the first significant digit and may be <= 0).
/// `exact` says the digits are the whole exact value, so a lone '5' is a true tie resolved by `tie`;
/// otherwise a '5' rounds up (the half-up rounding .NET applies to already rounded digits).
void RoundDigits(Number& number, int pos, bool exact, Tie tie = kStandardTie)
{
    const int size = static_cast<int>(number.digits.size());
    if (pos >= size)
        return;
    bool up = false;
    if (pos >= 0)
    {
        const char next = number.digits[pos];
        if (next > '5')
            up = true;
        else if (next == '5')
        {
            const bool moreAfter = pos + 1 < size; // digits carry no trailing zeros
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
        if (i < 0)
        {
            number.digits = "1";
            number.scale += 1;
        }
        else
        {
            number.digits[i] = static_cast<char>(number.digits[i] + 1);
            number.digits.resize(static_cast<std::size_t>(i + 1));
        }
    }
    Normalize(number);
}

struct StandardFormat
{
    char letter = 'G';
    int precision = -1; // none given
};

/// A letter followed by at most three digits is a standard format; anything else is a custom pattern.
std::optional<StandardFormat> ParseStandardFormat(std::string_view format)
{
    if (format.empty())
        return StandardFormat{};
    const char letter = format[0];
    if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z')))
        return std::nullopt;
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

bool IsGroupBoundary(int digitsToTheRight, const NumberFormatInfo& info)
{
    if (digitsToTheRight <= 0 || info.NumberGroupSizesCount <= 0)
        return false;
    int total = 0;
    int index = 0;
    while (true)
    {
        const int size = info.NumberGroupSizes[static_cast<std::size_t>(index)];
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
    const std::string digits = std::to_string(exponent);
    if (static_cast<int>(digits.size()) < minDigits)
        out.append(static_cast<std::size_t>(minDigits) - digits.size(), '0');
    out += digits;
}

/// Integer part (optionally grouped) and `decimals` fraction digits of an already rounded number.
void AppendFixed(std::string& out, const Number& number, int decimals, bool grouped,
                 const NumberFormatInfo& info)
{
    int index = 0;
    if (number.scale > 0)
    {
        for (int remaining = number.scale; remaining > 0; --remaining)
        {
            out += number.DigitAt(index++);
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
    for (int i = 0; i < decimals; ++i, ++position)
        out += position < 0 ? '0' : number.DigitAt(index++);
}

/// .NET's "G" layout: fixed unless the exponent is past maxDigits or below -4, no trailing zeros.
void AppendGeneral(std::string& out, const Number& number, int maxDigits, char expChar,
                   const NumberFormatInfo& info)
{
    int digitPos = number.scale;
    const bool scientific = digitPos > maxDigits || digitPos < -3;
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
    AppendExponent(out, number.IsZero() ? 0 : number.scale - 1, expChar, 3, true, info);
}

std::string ApplyPercentPattern(const std::string& digits, bool negative, const NumberFormatInfo& info)
{
    static constexpr std::array<std::string_view, 4> kPositive = {"n %", "n%", "%n", "% n"};
    static constexpr std::array<std::string_view, 12> kNegative = {
        "-n %", "-n%", "-%n", "%-n", "%n-", "n-%", "n%-", "-% n", "n %-", "% n-", "% -n", "n- %"};
    std::string_view pattern;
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
        RoundDigits(number, decimals + 1, true, tie);
        if (number.negative)
            out += info.NegativeSign;
        AppendScientific(out, number, decimals, format.letter, info);
        return out;
    }
    default:
        return std::nullopt;
    }
}

/// Start of section 0, 1 or 2 of a ';'-separated pattern; 0 when that section is missing or empty.
std::size_t FindSection(std::string_view format, int section)
{
    if (section == 0)
        return 0;
    std::size_t i = 0;
    while (i < format.size())
    {
        const char c = format[i++];
        if (c == '\'' || c == '"')
        {
            while (i < format.size() && format[i++] != c)
            {
            }
        }
        else if (c == '\\')
        {
            if (i < format.size())
                ++i;
        }
        else if (c == ';')
        {
            if (--section != 0)
                continue;
            if (i < format.size() && format[i] != ';')
                return i;
            return 0;
        }
    }
    return 0;
}

/// True when `format[i]` starts an exponent ("E0", "E+0", "E-0", any case).
bool IsExponentAt(std::string_view format, std::size_t i)
{
    const std::size_t next = i + 1;
    if (next < format.size() && format[next] == '0')
        return true;
    return next + 1 < format.size() && (format[next] == '+' || format[next] == '-') &&
           format[next + 1] == '0';
}

constexpr std::string_view kPerMille = "\u2030";

std::string FormatCustomNumber(Number number, std::string_view format, const NumberFormatInfo& info)
{
    std::size_t section = FindSection(format, number.IsZero() ? 2 : number.negative ? 1 : 0);

    int digitCount = 0;
    int decimalPos = -1;
    int firstDigit = 0;
    int lastDigit = 0;
    bool scientific = false;
    bool grouping = false;

    while (true)
    {
        digitCount = 0;
        decimalPos = -1;
        firstDigit = 0x7FFFFFFF;
        lastDigit = 0;
        scientific = false;
        grouping = false;
        int thousandPos = -1;
        int thousandCount = 0;
        int scaleAdjust = 0;

        std::size_t i = section;
        while (i < format.size() && format[i] != ';')
        {
            const char c = format[i++];
            switch (c)
            {
            case '#':
                ++digitCount;
                break;
            case '0':
                if (firstDigit == 0x7FFFFFFF)
                    firstDigit = digitCount;
                ++digitCount;
                lastDigit = digitCount;
                break;
            case '.':
                if (decimalPos < 0)
                    decimalPos = digitCount;
                break;
            case ',':
                // Commas between integer placeholders group; commas right before the point scale by 1000.
                if (digitCount > 0 && decimalPos < 0)
                {
                    if (thousandPos >= 0)
                    {
                        if (thousandPos == digitCount)
                        {
                            ++thousandCount;
                            break;
                        }
                        grouping = true;
                    }
                    thousandPos = digitCount;
                    thousandCount = 1;
                }
                break;
            case '%':
                scaleAdjust += 2;
                break;
            case '\'':
            case '"':
                while (i < format.size() && format[i++] != c)
                {
                }
                break;
            case '\\':
                if (i < format.size())
                    ++i;
                break;
            case 'E':
            case 'e':
                if (IsExponentAt(format, i - 1))
                {
                    if (format[i] != '0')
                        ++i; // the sign
                    while (i < format.size() && format[i] == '0')
                        ++i;
                    scientific = true;
                }
                break;
            default:
                if (format.substr(i - 1, kPerMille.size()) == kPerMille)
                {
                    scaleAdjust += 3;
                    i += kPerMille.size() - 1;
                }
                break;
            }
        }

        if (decimalPos < 0)
            decimalPos = digitCount;
        if (thousandPos >= 0)
        {
            if (thousandPos == decimalPos)
                scaleAdjust -= thousandCount * 3;
            else
                grouping = true;
        }

        if (!number.IsZero())
        {
            number.scale += scaleAdjust;
            const int pos = scientific ? digitCount : number.scale + digitCount - decimalPos;
            RoundDigits(number, pos, false);
            if (number.IsZero())
            {
                const std::size_t zeroSection = FindSection(format, 2);
                if (zeroSection != section)
                {
                    section = zeroSection;
                    continue;
                }
            }
        }
        else
        {
            if (!number.floating)
                number.negative = false;
            number.scale = 0;
        }
        break;
    }

    firstDigit = firstDigit < decimalPos ? decimalPos - firstDigit : 0;
    lastDigit = lastDigit > decimalPos ? decimalPos - lastDigit : 0;
    int digitPos = 0;
    int adjust = 0;
    if (scientific)
    {
        digitPos = decimalPos;
        adjust = 0;
    }
    else
    {
        digitPos = std::max(number.scale, decimalPos);
        adjust = number.scale - decimalPos;
    }

    std::string out;
    if (number.negative && section == 0 && number.scale != 0)
        out += info.NegativeSign;

    int index = 0;
    const int size = static_cast<int>(number.digits.size());
    auto nextDigit = [&]() -> char { return index < size ? number.digits[index++] : '\0'; };
    auto appendIntegerDigit = [&](char digit)
    {
        out += digit;
        if (grouping && digitPos > 1 && IsGroupBoundary(digitPos - 1, info))
            out += info.NumberGroupSeparator;
    };

    bool decimalWritten = false;
    std::size_t i = section;
    while (i < format.size() && format[i] != ';')
    {
        const char c = format[i++];
        // Digits beyond the placeholders all go out at the first placeholder or point.
        if (adjust > 0 && (c == '#' || c == '0' || c == '.'))
        {
            while (adjust > 0)
            {
                const char digit = nextDigit();
                appendIntegerDigit(digit != '\0' ? digit : '0');
                --digitPos;
                --adjust;
            }
        }

        switch (c)
        {
        case '#':
        case '0':
        {
            char digit = '\0';
            if (adjust < 0)
            {
                ++adjust;
                digit = digitPos <= firstDigit ? '0' : '\0';
            }
            else
            {
                digit = nextDigit();
                if (digit == '\0' && digitPos > lastDigit)
                    digit = '0';
            }
            if (digit != '\0')
                appendIntegerDigit(digit);
            --digitPos;
            break;
        }
        case '.':
            if (digitPos != 0 || decimalWritten)
                break; // a repeated point is dropped
            if (lastDigit < 0 || (decimalPos < digitCount && index < size))
            {
                out += info.NumberDecimalSeparator;
                decimalWritten = true;
            }
            break;
        case '%':
            out += info.PercentSymbol;
            break;
        case ',':
            break;
        case '\'':
        case '"':
            while (i < format.size() && format[i] != c)
                out += format[i++];
            if (i < format.size())
                ++i;
            break;
        case '\\':
            if (i < format.size())
                out += format[i++];
            break;
        case 'E':
        case 'e':
            if (scientific && IsExponentAt(format, i - 1))
            {
                bool positiveSign = false;
                if (format[i] == '+')
                {
                    positiveSign = true;
                    ++i;
                }
                else if (format[i] == '-')
                {
                    ++i;
                }
                int zeros = 0;
                while (i < format.size() && format[i] == '0')
                {
                    ++zeros;
                    ++i;
                }
                const int exponent = number.IsZero() ? 0 : number.scale - decimalPos;
                AppendExponent(out, exponent, c, std::min(zeros, 10), positiveSign, info);
                scientific = false;
            }
            else
            {
                out += c;
                if (i < format.size() && (format[i] == '+' || format[i] == '-'))
                    out += format[i++];
                while (i < format.size() && format[i] == '0')
                    out += format[i++];
            }
            break;
        default:
            if (format.substr(i - 1, kPerMille.size()) == kPerMille)
            {
                out += info.PerMilleSymbol;
                i += kPerMille.size() - 1;
            }
            else
            {
                out += c;
            }
            break;
        }
    }

    if (number.negative && section == 0 && number.scale == 0 && !out.empty())
        out.insert(0, info.NegativeSign);
    return out;
}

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
        if (bytes < 8)
            bits &= (std::uint64_t{1} << (bytes * 8)) - 1;
        const char* hex = standard->letter == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
        std::string digits;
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

template <typename T>
std::string FormatFloating(T value, std::string_view format, const NumberFormatInfo& info)
{
    if (std::isnan(value))
        return std::string(info.NaNSymbol);
    if (std::isinf(value))
        return std::string(value < 0 ? info.NegativeInfinitySymbol : info.PositiveInfinitySymbol);

    constexpr bool isFloat = std::is_same_v<T, float>;
    const auto standard = ParseStandardFormat(format);
    if (!standard)
    {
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
        if (standard->precision <= 0 || standard->letter == 'R' || standard->letter == 'r')
        {
            const Number number = ShortestDigits(value);
            const int roundTrip = isFloat ? kFloatRoundTripDigits : kDoubleRoundTripDigits;
            if (number.negative)
                out += info.NegativeSign;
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
        if (auto text = FormatFixedFamily(ExactDigits(static_cast<double>(value)), *standard, info, kStandardTie))
            return *text;
        Fail("invalid format string \"" + std::string(format) + "\" for a floating-point number");
    }
}

void AppendPadded(std::string& out, std::int64_t value, int minDigits)
{
    const std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < minDigits)
        out.append(static_cast<std::size_t>(minDigits) - digits.size(), '0');
    out += digits;
}

int RepeatCount(std::string_view format, std::size_t pos)
{
    std::size_t end = pos;
    while (end < format.size() && format[end] == format[pos])
        ++end;
    return static_cast<int>(end - pos);
}

/// Appends quoted text starting after the opening quote at `i`; returns the index past the closing one.
/// A backslash inside the quotes escapes the next character.
std::size_t AppendQuoted(std::string& out, std::string_view format, std::size_t i)
{
    const char quote = format[i++];
    while (i < format.size())
    {
        const char c = format[i++];
        if (c == quote)
            return i;
        if (c == '\\')
        {
            if (i >= format.size())
                break;
            out += format[i++];
        }
        else
        {
            out += c;
        }
    }
    Fail("unterminated quote in format string \"" + std::string(format) + "\"");
}

/// MMMM uses the genitive month name when a day number ("d" or "dd", not "ddd") stands before it or,
/// failing that, after it.
bool UseGenitive(std::string_view format, std::size_t index, int count)
{
    auto dayRunLength = [&](std::size_t at)
    {
        std::size_t start = at;
        while (start > 0 && format[start - 1] == 'd')
            --start;
        std::size_t end = at;
        while (end < format.size() && format[end] == 'd')
            ++end;
        return end - start;
    };
    const std::size_t before = format.substr(0, index).rfind('d');
    if (before != std::string_view::npos && dayRunLength(before) <= 2)
        return true;
    const std::size_t after = format.find('d', index + static_cast<std::size_t>(count));
    return after != std::string_view::npos && dayRunLength(after) <= 2;
}

void AppendOffset(std::string& out, std::int64_t offsetTicks, int count)
{
    out += offsetTicks < 0 ? '-' : '+';
    const std::int64_t magnitude = offsetTicks < 0 ? -offsetTicks : offsetTicks;
    const std::int64_t hours = magnitude / TimeSpan::TicksPerHour;
    const std::int64_t minutes = magnitude / TimeSpan::TicksPerMinute % 60;
    AppendPadded(out, hours, count == 1 ? 1 : 2);
    if (count >= 3)
    {
        out += ':';
        AppendPadded(out, minutes, 2);
    }
}

std::int64_t LocalOffsetTicks(DateTime value)
{
    return value.Kind() == DateTimeKind::Utc ? 0 : Clock::UtcOffset().Ticks();
}

std::string FormatCustomDate(DateTime value, std::string_view format, const DateTimeFormatInfo& info)
{
    std::string out;
    std::size_t i = 0;
    while (i < format.size())
    {
        const char c = format[i];
        const int count = RepeatCount(format, i);
        switch (c)
        {
        case 'g':
            out += "A.D.";
            i += static_cast<std::size_t>(count);
            break;
        case 'h':
        {
            const int hour = value.Hour() % 12;
            AppendPadded(out, hour == 0 ? 12 : hour, std::min(count, 2));
            i += static_cast<std::size_t>(count);
            break;
        }
        case 'H':
            AppendPadded(out, value.Hour(), std::min(count, 2));
            i += static_cast<std::size_t>(count);
            break;
        case 'm':
            AppendPadded(out, value.Minute(), std::min(count, 2));
            i += static_cast<std::size_t>(count);
            break;
        case 's':
            AppendPadded(out, value.Second(), std::min(count, 2));
            i += static_cast<std::size_t>(count);
            break;
        case 'f':
        case 'F':
        {
            if (count > 7)
                Fail("too many fraction digits in date format \"" + std::string(format) + "\"");
            std::int64_t fraction = value.Ticks() % TimeSpan::TicksPerSecond;
            for (int k = count; k < 7; ++k)
                fraction /= 10;
            std::string digits;
            AppendPadded(digits, fraction, count);
            if (c == 'F')
            {
                while (!digits.empty() && digits.back() == '0')
                    digits.pop_back();
                // "ss.FFF" of a whole second drops the point too.
                if (digits.empty() && !out.empty() && out.back() == '.')
                    out.pop_back();
            }
            out += digits;
            i += static_cast<std::size_t>(count);
            break;
        }
        case 't':
        {
            const std::string_view designator = value.Hour() < 12 ? info.AMDesignator : info.PMDesignator;
            out += count == 1 ? designator.substr(0, designator.empty() ? 0 : 1) : designator;
            i += static_cast<std::size_t>(count);
            break;
        }
        case 'd':
            if (count <= 2)
                AppendPadded(out, value.Day(), count);
            else
            {
                const auto day = static_cast<std::size_t>(value.DayOfWeek());
                out += count == 3 ? info.AbbreviatedDayNames[day] : info.DayNames[day];
            }
            i += static_cast<std::size_t>(count);
            break;
        case 'M':
        {
            const int month = value.Month();
            if (count <= 2)
                AppendPadded(out, month, count);
            else if (count == 3)
                out += info.AbbreviatedMonthNames[static_cast<std::size_t>(month - 1)];
            else
            {
                const bool genitive = UseGenitive(format, i, count);
                out += (genitive ? info.MonthGenitiveNames
                                 : info.MonthNames)[static_cast<std::size_t>(month - 1)];
            }
            i += static_cast<std::size_t>(count);
            break;
        }
        case 'y':
        {
            const int year = value.Year();
            if (count <= 2)
                AppendPadded(out, year % 100, count);
            else
                AppendPadded(out, year, count);
            i += static_cast<std::size_t>(count);
            break;
        }
        case 'z':
            AppendOffset(out, LocalOffsetTicks(value), count);
            i += static_cast<std::size_t>(count);
            break;
        case 'K':
            if (value.Kind() == DateTimeKind::Utc)
                out += 'Z';
            else if (value.Kind() == DateTimeKind::Local)
                AppendOffset(out, Clock::UtcOffset().Ticks(), 3);
            i += 1;
            break;
        case ':':
            out += info.TimeSeparator;
            i += 1;
            break;
        case '/':
            out += info.DateSeparator;
            i += 1;
            break;
        case '\'':
        case '"':
            i = AppendQuoted(out, format, i);
            break;
        case '%':
            if (i + 1 >= format.size() || format[i + 1] == '%')
                Fail("invalid '%' in date format \"" + std::string(format) + "\"");
            out += FormatCustomDate(value, format.substr(i + 1, 1), info);
            i += 2;
            break;
        case '\\':
            if (i + 1 >= format.size())
                Fail("trailing '\\' in date format \"" + std::string(format) + "\"");
            out += format[i + 1];
            i += 2;
            break;
        default:
            out += c;
            i += 1;
            break;
        }
    }
    return out;
}

std::string FormatDate(DateTime value, std::string_view format, const CultureInfo& culture)
{
    const DateTimeFormatInfo& info = culture.DateTimeFormat();
    if (format.empty())
        return FormatCustomDate(value, info.GeneralLongTimePattern, info);
    if (format.size() > 1)
        return FormatCustomDate(value, format, info);

    const DateTimeFormatInfo& invariant = CultureInfo::Invariant().DateTimeFormat();
    switch (format[0])
    {
    case 'd':
        return FormatCustomDate(value, info.ShortDatePattern, info);
    case 'D':
        return FormatCustomDate(value, info.LongDatePattern, info);
    case 't':
        return FormatCustomDate(value, info.ShortTimePattern, info);
    case 'T':
        return FormatCustomDate(value, info.LongTimePattern, info);
    case 'f':
        return FormatCustomDate(value, info.LongDatePattern, info) + " " +
               FormatCustomDate(value, info.ShortTimePattern, info);
    case 'F':
        return FormatCustomDate(value, info.FullDateTimePattern, info);
    case 'g':
        return FormatCustomDate(value, info.GeneralShortTimePattern, info);
    case 'G':
        return FormatCustomDate(value, info.GeneralLongTimePattern, info);
    case 'M':
    case 'm':
        return FormatCustomDate(value, info.MonthDayPattern, info);
    case 'Y':
    case 'y':
        return FormatCustomDate(value, info.YearMonthPattern, info);
    case 's':
        return FormatCustomDate(value, "yyyy'-'MM'-'dd'T'HH':'mm':'ss", invariant);
    case 'u':
        return FormatCustomDate(value, "yyyy'-'MM'-'dd HH':'mm':'ss'Z'", invariant);
    case 'U':
        return FormatCustomDate(value.ToUniversalTime(), info.FullDateTimePattern, info);
    case 'o':
    case 'O':
        return FormatCustomDate(value, "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK", invariant);
    case 'R':
    case 'r':
        return FormatCustomDate(value, "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'", invariant);
    default:
        Fail("invalid date format string \"" + std::string(format) + "\"");
    }
}

struct SpanParts
{
    bool negative;
    std::uint64_t days;
    int hours;
    int minutes;
    int seconds;
    int fraction; // ticks within the second
};

SpanParts Split(TimeSpan value)
{
    const std::int64_t ticks = value.Ticks();
    const std::uint64_t magnitude =
        ticks < 0 ? ~static_cast<std::uint64_t>(ticks) + 1 : static_cast<std::uint64_t>(ticks);
    const auto perDay = static_cast<std::uint64_t>(TimeSpan::TicksPerDay);
    const std::uint64_t withinDay = magnitude % perDay;
    return SpanParts{ticks < 0,
                     magnitude / perDay,
                     static_cast<int>(withinDay / TimeSpan::TicksPerHour),
                     static_cast<int>(withinDay / TimeSpan::TicksPerMinute % 60),
                     static_cast<int>(withinDay / TimeSpan::TicksPerSecond % 60),
                     static_cast<int>(withinDay % TimeSpan::TicksPerSecond)};
}

void AppendPaddedUnsigned(std::string& out, std::uint64_t value, int minDigits)
{
    const std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < minDigits)
        out.append(static_cast<std::size_t>(minDigits) - digits.size(), '0');
    out += digits;
}

std::string FormatCustomSpan(const SpanParts& parts, std::string_view format)
{
    std::string out;
    std::size_t i = 0;
    auto bad = [&]() { Fail("invalid TimeSpan format string \"" + std::string(format) + "\""); };
    while (i < format.size())
    {
        const char c = format[i];
        const int count = RepeatCount(format, i);
        switch (c)
        {
        case 'd':
            if (count > 8)
                bad();
            AppendPaddedUnsigned(out, parts.days, count);
            i += static_cast<std::size_t>(count);
            break;
        case 'h':
        case 'm':
        case 's':
            if (count > 2)
                bad();
            AppendPadded(out, c == 'h' ? parts.hours : c == 'm' ? parts.minutes : parts.seconds, count);
            i += static_cast<std::size_t>(count);
            break;
        case 'f':
        case 'F':
        {
            if (count > 7)
                bad();
            int fraction = parts.fraction;
            for (int k = count; k < 7; ++k)
                fraction /= 10;
            std::string digits;
            AppendPadded(digits, fraction, count);
            if (c == 'F')
            {
                while (!digits.empty() && digits.back() == '0')
                    digits.pop_back();
            }
            out += digits;
            i += static_cast<std::size_t>(count);
            break;
        }
        case '\'':
        case '"':
            i = AppendQuoted(out, format, i);
            break;
        case '\\':
            if (i + 1 >= format.size())
                bad();
            out += format[i + 1];
            i += 2;
            break;
        case '%':
            if (i + 1 >= format.size() || format[i + 1] == '%')
                bad();
            out += FormatCustomSpan(parts, format.substr(i + 1, 1));
            i += 2;
            break;
        default:
            // Literal text in a TimeSpan pattern must be quoted or escaped, as in .NET.
            bad();
        }
    }
    return out;
}

std::string FormatSpan(TimeSpan value, std::string_view format, const CultureInfo& culture)
{
    const SpanParts parts = Split(value);
    const std::string_view decimal = culture.NumberFormat().NumberDecimalSeparator;
    std::string out;
    if (format.empty() || format == "c" || format == "t" || format == "T")
    {
        if (parts.negative)
            out += '-';
        if (parts.days != 0)
        {
            out += std::to_string(parts.days);
            out += '.';
        }
        AppendPadded(out, parts.hours, 2);
        out += ':';
        AppendPadded(out, parts.minutes, 2);
        out += ':';
        AppendPadded(out, parts.seconds, 2);
        if (parts.fraction != 0)
        {
            out += '.';
            AppendPadded(out, parts.fraction, 7);
        }
        return out;
    }
    if (format == "g" || format == "G")
    {
        const bool full = format == "G";
        if (parts.negative)
            out += '-';
        if (full || parts.days != 0)
        {
            out += std::to_string(parts.days);
            out += ':';
        }
        AppendPadded(out, parts.hours, full ? 2 : 1);
        out += ':';
        AppendPadded(out, parts.minutes, 2);
        out += ':';
        AppendPadded(out, parts.seconds, 2);
        if (full || parts.fraction != 0)
        {
            std::string digits;
            AppendPadded(digits, parts.fraction, 7);
            if (!full)
            {
                while (digits.back() == '0')
                    digits.pop_back();
            }
            out += decimal;
            out += digits;
        }
        return out;
    }
    if (format.size() == 1)
        Fail("invalid TimeSpan format string \"" + std::string(format) + "\"");
    return FormatCustomSpan(parts, format);
}

std::string FormatOne(const FormatArg& arg, std::string_view format, const CultureInfo& culture)
{
    const NumberFormatInfo& numbers = culture.NumberFormat();
    switch (arg.GetKind())
    {
    case FormatArg::Kind::Signed:
    {
        const std::int64_t value = arg.SignedValue();
        const bool negative = value < 0;
        const std::uint64_t magnitude =
            negative ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
        return FormatIntegerNumber(magnitude, negative, arg.IntegerBytes(), format, numbers);
    }
    case FormatArg::Kind::Unsigned:
        return FormatIntegerNumber(arg.UnsignedValue(), false, arg.IntegerBytes(), format, numbers);
    case FormatArg::Kind::Float:
        return FormatFloating(arg.FloatValue(), format, numbers);
    case FormatArg::Kind::Double:
        return FormatFloating(arg.DoubleValue(), format, numbers);
    case FormatArg::Kind::Bool:
        return arg.BoolValue() ? "True" : "False";
    case FormatArg::Kind::Char:
        return std::string(1, arg.CharValue());
    case FormatArg::Kind::Text:
        // Strings (and ToString() types) ignore the format string, as .NET.
        return std::string(arg.Text());
    case FormatArg::Kind::DateTime:
        return FormatDate(arg.DateTimeValue(), format, culture);
    case FormatArg::Kind::TimeSpan:
        return FormatSpan(arg.TimeSpanValue(), format, culture);
    }
    return {};
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string Compose(const CultureInfo& culture, std::string_view pattern, std::span<const FormatArg> args)
{
    auto malformed = [&](std::size_t at)
    { Fail("invalid format pattern \"" + std::string(pattern) + "\" at position " + std::to_string(at)); };
    constexpr int kMaxNumber = 1'000'000;

    std::string out;
    out.reserve(pattern.size() + 16);
    std::size_t i = 0;
    const std::size_t n = pattern.size();
    while (i < n)
    {
        const char c = pattern[i];
        if (c == '}')
        {
            if (i + 1 < n && pattern[i + 1] == '}')
            {
                out += '}';
                i += 2;
                continue;
            }
            malformed(i);
        }
        if (c != '{')
        {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < n && pattern[i + 1] == '{')
        {
            out += '{';
            i += 2;
            continue;
        }

        const std::size_t itemStart = i;
        ++i;
        if (i >= n || !IsDigit(pattern[i]))
            malformed(itemStart);
        int index = 0;
        while (i < n && IsDigit(pattern[i]))
        {
            index = index * 10 + (pattern[i] - '0');
            if (index >= kMaxNumber)
                malformed(itemStart);
            ++i;
        }
        while (i < n && pattern[i] == ' ')
            ++i;

        int alignment = 0;
        if (i < n && pattern[i] == ',')
        {
            ++i;
            while (i < n && pattern[i] == ' ')
                ++i;
            bool leftAlign = false;
            if (i < n && pattern[i] == '-')
            {
                leftAlign = true;
                ++i;
            }
            if (i >= n || !IsDigit(pattern[i]))
                malformed(itemStart);
            while (i < n && IsDigit(pattern[i]))
            {
                alignment = alignment * 10 + (pattern[i] - '0');
                if (alignment >= kMaxNumber)
                    malformed(itemStart);
                ++i;
            }
            if (leftAlign)
                alignment = -alignment;
            while (i < n && pattern[i] == ' ')
                ++i;
        }

        std::string_view format;
        if (i < n && pattern[i] == ':')
        {
            const std::size_t formatStart = ++i;
            while (i < n && pattern[i] != '}')
            {
                if (pattern[i] == '{')
                    malformed(i);
                ++i;
            }
            format = pattern.substr(formatStart, i - formatStart);
        }
        if (i >= n || pattern[i] != '}')
            malformed(itemStart);
        ++i;

        if (static_cast<std::size_t>(index) >= args.size())
            Fail("format argument index " + std::to_string(index) + " is out of range in \"" +
                 std::string(pattern) + "\" (" + std::to_string(args.size()) + " arguments)");

        const std::string text = FormatOne(args[static_cast<std::size_t>(index)], format, culture);
        const std::size_t width = static_cast<std::size_t>(alignment < 0 ? -alignment : alignment);
        if (alignment > 0 && text.size() < width)
            out.append(width - text.size(), ' ');
        out += text;
        if (alignment < 0 && text.size() < width)
            out.append(width - text.size(), ' ');
    }
    return out;
}

}

std::string FormatValue(const FormatArg& value, std::string_view format, const CultureInfo& culture)
{
    try
    {
        return FormatOne(value, format, culture);
    }
    catch (const FormatError& error)
    {
        Debug::LogError("Format: " + error.message);
        return std::string(format);
    }
}

std::string FormatArgs(const CultureInfo& culture, std::string_view pattern, std::span<const FormatArg> args)
{
    try
    {
        return Compose(culture, pattern, args);
    }
    catch (const FormatError& error)
    {
        Debug::LogError("Format: " + error.message);
        return std::string(pattern);
    }
}

std::string ToString(double value, std::string_view format, const CultureInfo& culture)
{
    return FormatValue(FormatArg(value), format, culture);
}

std::string ToString(float value, std::string_view format, const CultureInfo& culture)
{
    return FormatValue(FormatArg(value), format, culture);
}

std::string ToString(std::int64_t value, std::string_view format, const CultureInfo& culture)
{
    return FormatValue(FormatArg(value), format, culture);
}

std::string ToString(DateTime value, std::string_view format, const CultureInfo& culture)
{
    return FormatValue(FormatArg(value), format, culture);
}

std::string ToString(TimeSpan value, std::string_view format, const CultureInfo& culture)
{
    return FormatValue(FormatArg(value), format, culture);
}


std::string Quoted(std::string_view text)
{
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.append(1, '"').append(text).append(1, '"');
    return quoted;
}

}
