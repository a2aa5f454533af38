// Standard and custom formats of TimeSpan.

#include "engine/core/text/detail/TimeSpanFormat.h"

#include <cstdint>

#include "engine/core/text/detail/FormatError.h"
#include "engine/core/text/detail/PatternText.h"

namespace engine::text::detail
{

namespace
{

/// The magnitude's components; custom patterns show no sign.
struct SpanParts
{
    // False for zero. Used by the constant and general forms, which write the sign themselves.
    bool negative;
    std::uint64_t days;
    int hours;
    int minutes;
    int seconds;
    int fraction; // ticks within the second
};

// Takes the magnitude in unsigned arithmetic, so that the lowest tick count does not overflow,
// then splits it. A span of 93784 seconds is 1 day and 7384 seconds: 7384 / 3600 = 2 hours, 7384 /
// 60 = 123 and 123 % 60 = 3 minutes, 7384 % 60 = 4 seconds. Hours need no remainder, as withinDay
// is less than a day.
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

std::string FormatCustomSpan(const SpanParts& parts, std::string_view format)
{
    std::string out;
    std::size_t i = 0;
    // The cases carry on after bad() as if it had not been called, so they depend on Fail not
    // returning. The default case does not even advance i.
    auto bad = [&]() { Fail("invalid TimeSpan format string \"" + std::string(format) + "\""); };
    while (i < format.size())
    {
        const char c = format[i];
        const int count = RepeatCount(format, i);
        switch (c)
        {
        case 'd':
            // Eight digits hold the largest possible day count, 10675199.
            if (count > 8)
                bad();
            AppendPadded(out, parts.days, count);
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
            // A tick is a ten-millionth of a second, so there are seven fraction digits at most.
            if (count > 7)
                bad();
            out += FractionDigits(parts.fraction, count, c == 'F');
            i += static_cast<std::size_t>(count);
            break;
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
            // "%" makes a single letter a custom pattern, as FormatSpan does not accept "d" alone.
            // Just the one character after it is formatted by the nested call, so in "%dd" the
            // second d is read as a new component.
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

/// "c": [-][d.]hh:mm:ss[.fffffff], culture-independent.
std::string FormatConstantSpan(const SpanParts& parts)
{
    std::string out;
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
        // Padded to seven places to keep the place value: half a second is 5000000 ticks, but a
        // single tick must read "0000001".
        AppendPadded(out, parts.fraction, 7);
    }
    return out;
}

/// "g": [-][d:]h:mm:ss[.FFFFFFF]; "G" (`full`): [-]d:hh:mm:ss.fffffff; both with the culture's point.
std::string FormatGeneralSpan(const SpanParts& parts, bool full, std::string_view decimal)
{
    std::string out;
    if (parts.negative)
        out += '-';
    // For 1 day, 2:03:04 the short form gives "1:2:03:04" and the full one "1:02:03:04.0000000".
    // The short form leaves out zero days and a zero fraction, the full form writes both.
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
        out += decimal;
        out += FractionDigits(parts.fraction, 7, !full);
    }
    return out;
}

}

std::string FormatSpan(TimeSpan value, std::string_view format, const CultureInfo& culture)
{
    const SpanParts parts = Split(value);
    if (format.empty() || format == "c" || format == "t" || format == "T")
        return FormatConstantSpan(parts);
    if (format == "g" || format == "G")
        return FormatGeneralSpan(parts, format == "G", culture.NumberFormat().NumberDecimalSeparator);
    // Must come before the custom formatter, which would accept a lone "d" or "h"; as a custom
    // pattern these are written "%d" and "%h".
    if (format.size() == 1)
        Fail("invalid TimeSpan format string \"" + std::string(format) + "\"");
    return FormatCustomSpan(parts, format);
}

}
