// Custom numeric patterns ("0.#", "#,##0", "+0;-0;0", "0.0E+00", ...). Two passes over the chosen
// section, as .NET makes them: one measures the placeholders, one writes.

#include "engine/core/text/detail/NumberFormat.h"

#include <algorithm>

namespace engine::text::detail
{

namespace
{

constexpr std::string_view kPerMille = "\u2030";
constexpr int kNoZeroPlaceholder = 0x7FFFFFFF;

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

/// What the measuring pass finds in one section. Positions count digit placeholders ('#', '0').
struct SectionLayout
{
    int digitCount = 0;
    /// Placeholders before the point; digitCount when the section has none.
    int decimalPos = -1;
    /// Placeholders before the first '0' (kNoZeroPlaceholder when there is none).
    int firstDigit = kNoZeroPlaceholder;
    /// Placeholders up to and including the last '0'.
    int lastDigit = 0;
    bool scientific = false;
    bool grouping = false;
    /// Powers of ten the value moves by: '%' +2, per mille +3, each comma right before the point -3.
    int scaleAdjust = 0;
};

/// The measuring pass over the section that starts at `section`.
SectionLayout MeasureSection(std::string_view format, std::size_t section)
{
    SectionLayout layout;
    int thousandPos = -1;
    int thousandCount = 0;

    std::size_t i = section;
    while (i < format.size() && format[i] != ';')
    {
        const char c = format[i++];
        switch (c)
        {
        case '#':
            ++layout.digitCount;
            break;
        case '0':
            if (layout.firstDigit == kNoZeroPlaceholder)
                layout.firstDigit = layout.digitCount;
            ++layout.digitCount;
            layout.lastDigit = layout.digitCount;
            break;
        case '.':
            if (layout.decimalPos < 0)
                layout.decimalPos = layout.digitCount;
            break;
        case ',':
            // Commas between integer placeholders group; commas right before the point scale by 1000.
            if (layout.digitCount > 0 && layout.decimalPos < 0)
            {
                if (thousandPos >= 0)
                {
                    if (thousandPos == layout.digitCount)
                    {
                        ++thousandCount;
                        break;
                    }
                    layout.grouping = true;
                }
                thousandPos = layout.digitCount;
                thousandCount = 1;
            }
            break;
        case '%':
            layout.scaleAdjust += 2;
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
                layout.scientific = true;
            }
            break;
        default:
            if (format.substr(i - 1, kPerMille.size()) == kPerMille)
            {
                layout.scaleAdjust += 3;
                i += kPerMille.size() - 1;
            }
            break;
        }
    }

    if (layout.decimalPos < 0)
        layout.decimalPos = layout.digitCount;
    if (thousandPos >= 0)
    {
        if (thousandPos == layout.decimalPos)
            layout.scaleAdjust -= thousandCount * 3;
        else
            layout.grouping = true;
    }
    return layout;
}

struct ChosenSection
{
    std::size_t start = 0;
    SectionLayout layout;
};

/// Picks the section for the value's sign, scales and rounds the value to that section's places, and
/// moves to the zero section when the value rounds away entirely (-0.2 under "+0;-0;0" gives "0").
ChosenSection ChooseSectionAndRound(Number& number, std::string_view format)
{
    ChosenSection chosen;
    chosen.start = FindSection(format, number.IsZero() ? 2 : number.negative ? 1 : 0);
    chosen.layout = MeasureSection(format, chosen.start);
    if (!number.IsZero())
    {
        const SectionLayout& layout = chosen.layout;
        number.scale += layout.scaleAdjust;
        const int pos =
            layout.scientific ? layout.digitCount : number.scale + layout.digitCount - layout.decimalPos;
        RoundDigits(number, pos, false);
        if (number.IsZero())
        {
            const std::size_t zeroSection = FindSection(format, 2);
            if (zeroSection != chosen.start)
            {
                chosen.start = zeroSection;
                chosen.layout = MeasureSection(format, chosen.start);
            }
        }
    }
    if (number.IsZero())
    {
        if (!number.floating)
            number.negative = false;
        number.scale = 0;
    }
    return chosen;
}

/// The writing pass: walks the chosen section again and writes digits, separators, the exponent and
/// literal text of an already rounded number.
class SectionWriter
{
public:
    SectionWriter(const Number& number, const SectionLayout& layout, const NumberFormatInfo& info)
        : _number(number), _info(info), _decimalPos(layout.decimalPos), _digitCount(layout.digitCount),
          _grouping(layout.grouping), _exponentPending(layout.scientific),
          _size(static_cast<int>(number.digits.size()))
    {
        // From here on both count places from the point: zeros to keep left of it, and right of it (<= 0).
        _firstDigit = layout.firstDigit < _decimalPos ? _decimalPos - layout.firstDigit : 0;
        _lastDigit = layout.lastDigit > _decimalPos ? _decimalPos - layout.lastDigit : 0;
        if (layout.scientific)
        {
            _digitPos = _decimalPos;
            _adjust = 0;
        }
        else
        {
            _digitPos = std::max(number.scale, _decimalPos);
            _adjust = number.scale - _decimalPos;
        }
    }

    /// The section's text; `withSign` adds the negative sign (the other sections write their own).
    std::string Write(std::string_view format, std::size_t start, bool withSign)
    {
        if (withSign && _number.scale != 0)
            _out += _info.NegativeSign;

        std::size_t i = start;
        while (i < format.size() && format[i] != ';')
        {
            const char c = format[i++];
            // Digits beyond the placeholders all go out at the first placeholder or point.
            if (_adjust > 0 && (c == '#' || c == '0' || c == '.'))
                WriteExtraIntegerDigits();

            switch (c)
            {
            case '#':
            case '0':
                WritePlaceholder();
                break;
            case '.':
                WriteDecimalPoint();
                break;
            case '%':
                _out += _info.PercentSymbol;
                break;
            case ',':
                break;
            case '\'':
            case '"':
                while (i < format.size() && format[i] != c)
                    _out += format[i++];
                if (i < format.size())
                    ++i;
                break;
            case '\\':
                if (i < format.size())
                    _out += format[i++];
                break;
            case 'E':
            case 'e':
                i = WriteExponentOrLetter(format, i, c);
                break;
            default:
                if (format.substr(i - 1, kPerMille.size()) == kPerMille)
                {
                    _out += _info.PerMilleSymbol;
                    i += kPerMille.size() - 1;
                }
                else
                {
                    _out += c;
                }
                break;
            }
        }

        // With scale 0 (zero, or a first digit right after the point) the sign goes in only when the
        // section wrote anything, so "#" of a negative zero stays empty.
        if (withSign && _number.scale == 0 && !_out.empty())
            _out.insert(0, _info.NegativeSign);
        return std::move(_out);
    }

private:
    char NextDigit() { return _index < _size ? _number.digits[_index++] : '\0'; }

    void AppendIntegerDigit(char digit)
    {
        _out += digit;
        if (_grouping && _digitPos > 1 && IsGroupBoundary(_digitPos - 1, _info))
            _out += _info.NumberGroupSeparator;
    }

    void WriteExtraIntegerDigits()
    {
        while (_adjust > 0)
        {
            const char digit = NextDigit();
            AppendIntegerDigit(digit != '\0' ? digit : '0');
            --_digitPos;
            --_adjust;
        }
    }

    void WritePlaceholder()
    {
        char digit = '\0';
        if (_adjust < 0)
        {
            ++_adjust;
            digit = _digitPos <= _firstDigit ? '0' : '\0';
        }
        else
        {
            digit = NextDigit();
            if (digit == '\0' && _digitPos > _lastDigit)
                digit = '0';
        }
        if (digit != '\0')
            AppendIntegerDigit(digit);
        --_digitPos;
    }

    void WriteDecimalPoint()
    {
        if (_digitPos != 0 || _decimalWritten)
            return; // a repeated point is dropped
        if (_lastDigit < 0 || (_decimalPos < _digitCount && _index < _size))
        {
            _out += _info.NumberDecimalSeparator;
            _decimalWritten = true;
        }
    }

    /// The first exponent of a scientific section ("E+00"); any other 'E' is literal text, with the
    /// sign and zeros after it. Returns the index past what was consumed.
    std::size_t WriteExponentOrLetter(std::string_view format, std::size_t i, char letter)
    {
        if (_exponentPending && IsExponentAt(format, i - 1))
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
            const int exponent = _number.IsZero() ? 0 : _number.scale - _decimalPos;
            AppendExponent(_out, exponent, letter, std::min(zeros, 10), positiveSign, _info);
            _exponentPending = false;
            return i;
        }
        _out += letter;
        if (i < format.size() && (format[i] == '+' || format[i] == '-'))
            _out += format[i++];
        while (i < format.size() && format[i] == '0')
            _out += format[i++];
        return i;
    }

    const Number& _number;
    const NumberFormatInfo& _info;
    const int _decimalPos;
    const int _digitCount;
    const bool _grouping;
    bool _exponentPending;
    const int _size;
    int _firstDigit = 0;
    int _lastDigit = 0;
    int _digitPos = 0;
    int _adjust = 0;
    int _index = 0;
    bool _decimalWritten = false;
    std::string _out;
};

}

std::string FormatCustomNumber(Number number, std::string_view format, const NumberFormatInfo& info)
{
    const ChosenSection section = ChooseSectionAndRound(number, format);
    const bool withSign = number.negative && section.start == 0;
    return SectionWriter(number, section.layout, info).Write(format, section.start, withSign);
}

}
