// Standard and custom date and time formats of DateTime.

#include "engine/core/text/detail/DateTimeFormat.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Clock.h"
#include "engine/core/text/detail/FormatError.h"
#include "engine/core/text/detail/PatternText.h"

namespace engine::text::detail
{

namespace
{

/// MMMM uses the genitive month name when a day number ("d" or "dd", not "ddd") stands before it or,
/// failing that, after it.
bool UseGenitive(std::string_view format, std::size_t index, int count)
{
    // `at` may be any position inside a run of 'd', because the searches below land on the last
    // letter of an earlier run or the first of a later one. Growing both ways gives the whole
    // length either way.
    auto dayRunLength = [&](std::size_t at) {
        std::size_t start = at;
        while (start > 0 && format[start - 1] == 'd')
            --start;
        std::size_t end = at;
        while (end < format.size() && format[end] == 'd')
            ++end;
        return end - start;
    };
    // Only the nearest run on each side counts. In "dddd, MMMM d" the run before has four letters
    // and names the weekday, so the search after the month decides and finds the single 'd':
    // genitive.
    const std::size_t before = format.substr(0, index).rfind('d');
    if (before != std::string_view::npos && dayRunLength(before) <= 2)
        return true;
    const std::size_t after = format.find('d', index + static_cast<std::size_t>(count));
    return after != std::string_view::npos && dayRunLength(after) <= 2;
}

// Five and a half hours gives "+5" for a count of 1, "+05" for 2 and "+05:30" for 3 or more.
void AppendOffset(std::string& out, std::int64_t offsetTicks, int count)
{
    // The sign is written apart from the digits because an offset of minus thirty minutes has zero
    // whole hours, and its minus would otherwise be lost.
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

// Every kind but Utc takes the clock's offset, so 'z' writes an offset for an unspecified kind
// too, where 'K' writes nothing.
std::int64_t LocalOffsetTicks(DateTime value)
{
    return value.Kind() == DateTimeKind::Utc ? 0 : Clock::UtcOffset().Ticks();
}

// Walks the pattern one run of equal letters at a time. Each case must move `i` past what it
// consumed, or the loop would never end. Names and separators come only from `info`, which lets
// FormatDate swap in the invariant ones.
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
            // Hours 0 and 12 both leave remainder 0 and are shown as 12; 15 becomes 3.
            const int hour = value.Hour() % 12;
            AppendPadded(out, hour == 0 ? 12 : hour, std::min(count, 2));
            i += static_cast<std::size_t>(count);
            break;
        }
        case 'H':
            // Runs longer than two add no padding: "HHHH" writes the same as "HH".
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
            // The remainder drops whole seconds and leaves the fraction. 'F' passes true, which
            // can leave no digits at all, while 'f' keeps its places.
            const std::string digits =
                FractionDigits(value.Ticks() % TimeSpan::TicksPerSecond, count, c == 'F');
            // "ss.FFF" of a whole second drops the point too.
            if (digits.empty() && !out.empty() && out.back() == '.')
                out.pop_back();
            out += digits;
            i += static_cast<std::size_t>(count);
            break;
        }
        case 't':
        {
            // Noon already counts as PM, midnight as AM.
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
                // Used directly as an index, so the enum's values must follow the Sunday-first
                // order of the name arrays.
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
                // Gets the whole pattern and not just this run, since the day number may stand on
                // either side.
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
            // 2005 gives "5" for "y", "05" for "yy" and "2005" for "yyyy"; a longer run pads with
            // more zeros.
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
            // Steps by one and not by `count`, so a repeated 'K' is written once per letter. The
            // separators below work the same way.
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
            // Formats the next character alone as a custom pattern. "%d" thus gives the day
            // number, while a bare "d" reaches FormatDate as the standard short date. Rejecting
            // "%%" above keeps this recursion one level deep.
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
            // Multi-byte UTF-8 text passes through here byte by byte.
            out += c;
            i += 1;
            break;
        }
    }
    return out;
}

/// The standard formats whose pattern is fixed: they read and write the same text in every culture.
bool IsInvariantStandardFormat(char format)
{
    // Must list the same letters as the literal patterns in ExpandStandardDatePattern; a new fixed
    // pattern belongs in both.
    return std::string_view("suoORr").find(format) != std::string_view::npos;
}

}

// Returns nullopt for unknown letters and also for 'f' and 'U', which FormatDate handles
// beforehand: one joins two patterns, the other converts the value. Culture patterns are views
// into the texts of `info`, so those must outlive the result.
std::optional<std::string_view> ExpandStandardDatePattern(char format, const DateTimeFormatInfo& info)
{
    switch (format)
    {
    case 'd':
        return info.ShortDatePattern;
    case 'D':
        return info.LongDatePattern;
    case 't':
        return info.ShortTimePattern;
    case 'T':
        return info.LongTimePattern;
    case 'F':
        return info.FullDateTimePattern;
    case 'g':
        return info.GeneralShortTimePattern;
    case 'G':
        return info.GeneralLongTimePattern;
    case 'M':
    case 'm':
        return info.MonthDayPattern;
    case 'Y':
    case 'y':
        return info.YearMonthPattern;
    case 's':
        // The quotes around ':' matter: unquoted, it would turn into the culture's time separator.
        return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
    case 'u':
        // The 'Z' is literal text and the value is not converted, so the caller has to pass a UTC
        // time.
        return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
    case 'o':
    case 'O':
        return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
    case 'R':
    case 'r':
        // Unquoted, the 'M' in "GMT" would be read as a month number.
        return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
    default:
        return std::nullopt;
    }
}

// The length of `format` decides: empty means the general long pattern, one character a standard
// format, anything longer a custom pattern.
std::string FormatDate(DateTime value, std::string_view format, const CultureInfo& culture)
{
    const DateTimeFormatInfo& info = culture.DateTimeFormat();
    if (format.empty())
        return FormatCustomDate(value, info.GeneralLongTimePattern, info);
    if (format.size() > 1)
        return FormatCustomDate(value, format, info);

    const char letter = format[0];
    // Both halves are formatted separately, so the genitive test for the month sees only the long
    // date pattern.
    if (letter == 'f')
        return FormatCustomDate(value, info.LongDatePattern, info) + " " +
               FormatCustomDate(value, info.ShortTimePattern, info);
    // Converts the value first but keeps the culture's own pattern and names, unlike the fixed
    // formats.
    if (letter == 'U')
        return FormatCustomDate(value.ToUniversalTime(), info.FullDateTimePattern, info);
    const std::optional<std::string_view> pattern = ExpandStandardDatePattern(letter, info);
    if (!pattern)
        Fail("invalid date format string \"" + std::string(format) + "\"");
    // The fixed patterns use the invariant names too ("R" writes "Sun, ..." in every culture).
    const DateTimeFormatInfo& names =
        IsInvariantStandardFormat(letter) ? CultureInfo::Invariant().DateTimeFormat() : info;
    return FormatCustomDate(value, *pattern, names);
}

}
