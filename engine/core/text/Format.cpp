// The composite formatter: "{index[,alignment][:format]}" items, and the dispatch of one argument to
// the formatter of its kind.

#include "engine/core/text/Format.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/text/detail/DateTimeFormat.h"
#include "engine/core/text/detail/FormatError.h"
#include "engine/core/text/detail/NumberFormat.h"
#include "engine/core/text/detail/TimeSpanFormat.h"

namespace engine
{

namespace
{

using text::detail::Fail;
using text::detail::FormatDate;
using text::detail::FormatError;
using text::detail::FormatFloatingNumber;
using text::detail::FormatIntegerNumber;
using text::detail::FormatSpan;

// Picks the formatter by the argument's Kind. Only the numeric, date and time span kinds look at
// the format string; bool, char and text drop it, so "{0:F2}" with true still gives "True". A
// formatter that refuses its format string raises FormatError, which passes through here to the
// catch in FormatValue or FormatArgs.
std::string FormatOne(const FormatArg& arg, std::string_view format, const CultureInfo& culture)
{
    const NumberFormatInfo& numbers = culture.NumberFormat();
    switch (arg.GetKind())
    {
    case FormatArg::Kind::Signed:
    {
        const std::int64_t value = arg.SignedValue();
        const bool negative = value < 0;
        // The sign is split off in unsigned arithmetic because the lowest int64 has no positive
        // counterpart: negating it as a signed value would overflow, while ~value + 1 gives 2^63.
        // For -5 the result is 5 with negative set.
        const std::uint64_t magnitude =
            negative ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
        return FormatIntegerNumber(magnitude, negative, arg.IntegerBytes(), format, numbers);
    }
    case FormatArg::Kind::Unsigned:
        return FormatIntegerNumber(arg.UnsignedValue(), false, arg.IntegerBytes(), format, numbers);
    // Float stays apart from Double so that the shortest text is sought at float precision: 0.1f
    // gives "0.1", where the same value widened to double would need "0.10000000149011612".
    case FormatArg::Kind::Float:
        return FormatFloatingNumber(arg.FloatValue(), format, numbers);
    case FormatArg::Kind::Double:
        return FormatFloatingNumber(arg.DoubleValue(), format, numbers);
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
    // Each enumerator returns above; this only gives the function a result for a Kind value
    // outside the enum.
    return {};
}

/// One "{index[,alignment][:format]}" item of a composite pattern.
struct FormatItem
{
    // Not checked against the argument count while reading; Compose does that before it uses the
    // index.
    std::size_t index = 0;
    /// Positive right-aligns, negative left-aligns, within that many characters.
    int alignment = 0;
    /// The text after ':'; a view into the pattern.
    std::string_view format;
};

/// Reads a composite pattern from left to right; every refusal names the position of the item.
class PatternReader
{
public:
    explicit PatternReader(std::string_view pattern) : _pattern(pattern) {}

    /// Reads an item whose opening brace is at the current position, and moves past its closing one.
    FormatItem ReadItem()
    {
        // Kept because _pos moves on while reading, and an error should point at the item's
        // opening brace.
        const std::size_t itemStart = _pos;
        ++_pos;
        FormatItem item;
        item.index = static_cast<std::size_t>(ReadNumber(itemStart));
        SkipSpaces();
        if (Peek(','))
        {
            ++_pos;
            SkipSpaces();
            const bool leftAlign = Peek('-');
            if (leftAlign)
                ++_pos;
            item.alignment = ReadNumber(itemStart);
            // Cannot overflow, since ReadNumber stays below a million.
            if (leftAlign)
                item.alignment = -item.alignment;
            SkipSpaces();
        }
        if (Peek(':'))
            item.format = ReadFormatString();
        // Also catches a pattern that ends inside an item, such as "{0", because Peek is false at
        // the end.
        if (!Peek('}'))
            Malformed(itemStart);
        ++_pos;
        return item;
    }

    bool AtEnd() const { return _pos >= _pattern.size(); }
    bool Peek(char c) const { return _pos < _pattern.size() && _pattern[_pos] == c; }
    // False when no character follows, so a lone brace at the very end of a pattern is never taken
    // for half of a doubled one.
    bool PeekAhead(char c) const { return _pos + 1 < _pattern.size() && _pattern[_pos + 1] == c; }
    // Needs AtEnd() to be false; unlike Peek it does no bounds check.
    char Current() const { return _pattern[_pos]; }
    void Advance(std::size_t count) { _pos += count; }
    std::size_t Position() const { return _pos; }

    // Declared noreturn, so the readers can go on after their checks without a fallback value;
    // this depends on Fail never returning.
    [[noreturn]] void Malformed(std::size_t at) const
    {
        Fail("invalid format pattern \"" + std::string(_pattern) + "\" at position " + std::to_string(at));
    }

private:
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    /// The index and the alignment: at least one digit, below a million (as .NET limits them).
    int ReadNumber(std::size_t itemStart)
    {
        constexpr int kMaxNumber = 1'000'000;
        if (AtEnd() || !IsDigit(Current()))
            Malformed(itemStart);
        int value = 0;
        while (!AtEnd() && IsDigit(Current()))
        {
            value = value * 10 + (Current() - '0');
            // Checked after each digit, which also keeps value from overflowing: it is at most
            // 999999 before the next multiplication. "999999" passes and "1000000" is refused,
            // while leading zeros do no harm.
            if (value >= kMaxNumber)
                Malformed(itemStart);
            ++_pos;
        }
        return value;
    }

    /// After ':', up to the closing brace; an opening brace inside is refused.
    std::string_view ReadFormatString()
    {
        const std::size_t formatStart = ++_pos;
        // The first closing brace ends the format, even inside quotes, so a format string cannot
        // contain one. If the pattern runs out first, the missing brace is reported by ReadItem.
        while (!AtEnd() && Current() != '}')
        {
            if (Current() == '{')
                Malformed(_pos);
            ++_pos;
        }
        return _pattern.substr(formatStart, _pos - formatStart);
    }

    void SkipSpaces()
    {
        while (Peek(' '))
            ++_pos;
    }

    std::string_view _pattern;
    std::size_t _pos = 0;
};

// Pads on the left for a positive alignment and on the right for a negative one. Text as long as
// the width or longer is written whole, never cut: "abc" at 5 gives two spaces and "abc", at -5
// "abc" and two spaces, at 2 just "abc". An alignment of 0 adds nothing.
void AppendAligned(std::string& out, const std::string& text, int alignment)
{
    const std::size_t width = static_cast<std::size_t>(alignment < 0 ? -alignment : alignment);
    if (alignment > 0 && text.size() < width)
        out.append(width - text.size(), ' ');
    out += text;
    if (alignment < 0 && text.size() < width)
        out.append(width - text.size(), ' ');
}

// Copies literal text character by character and replaces each item with its formatted argument.
// The result is returned only when the whole pattern was good, as an error leaves by FormatError.
// For "{{{0}}}" and the argument 7 it writes "{", then the item "{0}" as "7", then "}" from the
// last two braces, giving "{7}".
std::string Compose(const CultureInfo& culture, std::string_view pattern, std::span<const FormatArg> args)
{
    std::string out;
    out.reserve(pattern.size() + 16);
    PatternReader reader(pattern);
    while (!reader.AtEnd())
    {
        const char c = reader.Current();
        if (c == '}')
        {
            // A closing brace that belongs to an item is consumed by ReadItem, so one seen here
            // must be doubled.
            if (!reader.PeekAhead('}'))
                reader.Malformed(reader.Position());
            out += '}';
            reader.Advance(2);
            continue;
        }
        if (c != '{')
        {
            out += c;
            reader.Advance(1);
            continue;
        }
        // Tested before ReadItem, which would otherwise take the second brace for a missing index
        // and refuse the pattern.
        if (reader.PeekAhead('{'))
        {
            out += '{';
            reader.Advance(2);
            continue;
        }

        const FormatItem item = reader.ReadItem();
        if (item.index >= args.size())
            Fail("format argument index " + std::to_string(item.index) + " is out of range in \"" +
                 std::string(pattern) + "\" (" + std::to_string(args.size()) + " arguments)");
        AppendAligned(out, FormatOne(args[item.index], item.format, culture), item.alignment);
    }
    return out;
}

}

// The catch sits here and not in FormatOne, so that Compose can let an error in one item abandon
// the whole pattern.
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

// Text composed before the failing item is thrown away: the caller gets either the full result or
// the raw pattern, never a mixture.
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

// The argument records eight bytes, so -1 under "X" gives sixteen F digits; narrower integers go
// through the template overload and keep their own width.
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

// Adds the quotes only; quotes already inside the text are copied as they are, without escaping.
std::string Quoted(std::string_view text)
{
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.append(1, '"').append(text).append(1, '"');
    return quoted;
}

}
