/*
 * Does calendar arithmetic on a single tick count measured from 0001-01-01, and reads dates back
 * from text and binary. Calendar fields become ticks in DateToTicks and are worked out again by
 * ToCivil, so neither year nor month is stored. Both parsers move a Reader over the text, check
 * the collected fields with TryCreate and finish in MakeParsed, which settles the kind and any
 * zone offset. Conversions between local and UTC ask Clock for the offset at the moment of the
 * call, so their results depend on that shared clock.
 */
#include "engine/core/DateTime.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/text/Format.h"
#include "engine/core/text/detail/DateTimeFormat.h"
#include "engine/core/text/detail/PatternText.h"

namespace engine
{

namespace
{

using text::detail::EqualsIgnoreAsciiCase;
using text::detail::RepeatCount;

// Entry m holds the days that precede month m + 1, so month m has [m] - [m - 1] days. The
// thirteenth entry lets December use the same subtraction.
constexpr std::array<int, 13> kDaysToMonth365 = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr std::array<int, 13> kDaysToMonth366 = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

// Leap days make the cycles uneven: 4 * 365 + 1 = 1461, 25 * 1461 - 1 = 36524 because a century
// year is usually common, and 4 * 36524 + 1 = 146097 because every fourth one is leap.
constexpr std::int64_t kDaysPer400Years = 146097;
constexpr std::int64_t kDaysPer100Years = 36524;
constexpr std::int64_t kDaysPer4Years = 1461;
// Distance in seconds from tick zero to the Unix epoch, used to shift between the two origins.
constexpr std::int64_t kUnixEpochSeconds = DateTime::UnixEpochTicks / TimeSpan::TicksPerSecond;

// 2024 and 2000 are leap years, 1900 is not.
bool IsLeap(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

const std::array<int, 13>& DaysToMonth(int year)
{
    return IsLeap(year) ? kDaysToMonth366 : kDaysToMonth365;
}

// Empty for a date that does not exist, such as 30 February. The month is checked before the table
// is indexed with it.
std::optional<std::int64_t> DateToTicks(int year, int month, int day)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12)
        return std::nullopt;
    const auto& days = DaysToMonth(year);
    if (day < 1 || day > days[month] - days[month - 1])
        return std::nullopt;
    const std::int64_t y = year - 1;
    // Whole days before the date: those of the completed years with their leap days, then those of
    // this year. For 2024-03-01, y is 2023 and the sum is 738395 + 505 - 20 + 5 + 60 + 1 - 1 =
    // 738945.
    const std::int64_t n = y * 365 + y / 4 - y / 100 + y / 400 + days[month - 1] + day - 1;
    return n * TimeSpan::TicksPerDay;
}

// Second 60 is refused, so a leap second cannot be represented.
std::optional<std::int64_t> TimeToTicks(int hour, int minute, int second, int millisecond)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        return std::nullopt;
    return TimeSpan(0, hour, minute, second, millisecond).Ticks();
}

struct CivilDate
{
    int year;
    int month;
    int day;
    int dayOfYear;
};

// Reverses DateToTicks by peeling off 400, 100, 4 and 1 year cycles, largest first. Day 738945
// gives 5 cycles of 400 years, 0 centuries, 5 of four years and 3 single years with 60 days left,
// hence year 2000 + 20 + 3 + 1 = 2024, day 61 of the year, 1 March.
CivilDate ToCivil(std::int64_t ticks)
{
    std::int64_t n = ticks / TimeSpan::TicksPerDay;
    const std::int64_t y400 = n / kDaysPer400Years;
    n -= y400 * kDaysPer400Years;
    std::int64_t y100 = n / kDaysPer100Years;
    // The fourth century is a day longer than the others, so day 146096 of a cycle divides to 4.
    // Without the correction 31 December of year 400 would land in year 401.
    if (y100 == 4)
        y100 = 3; // the last day of a 400-year cycle
    n -= y100 * kDaysPer100Years;
    const std::int64_t y4 = n / kDaysPer4Years;
    n -= y4 * kDaysPer4Years;
    std::int64_t y1 = n / 365;
    // Day 1460 of a four-year cycle divides to 4 in the same way. Held at 3, it leaves n = 365,
    // which is day 366 of the leap year.
    if (y1 == 4)
        y1 = 3; // the last day of a leap year
    n -= y1 * 365;

    CivilDate date{};
    date.year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    date.dayOfYear = static_cast<int>(n) + 1;
    const auto& days = DaysToMonth(date.year);
    int month = 1;
    // The loop needs no bound on month: n is at most 364 in a common year and 365 in a leap year,
    // below the table's last entry.
    while (n >= days[month])
        ++month;
    date.month = month;
    date.day = static_cast<int>(n - days[month - 1]) + 1;
    return date;
}

// Saturates instead of failing, so that shifting a value near either end of the range by a zone
// offset still gives a valid DateTime.
std::int64_t ClampTicks(std::int64_t ticks)
{
    return std::clamp(ticks, DateTime::MinTicks, DateTime::MaxTicks);
}

// Rounds to the nearest tick, halves away from zero. The range check comes before llround, whose
// result is unspecified for NaN or a value too large for the integer. A double is exact for whole
// numbers only up to 2^53, so very large steps may lose single ticks; AddTicks is exact.
std::int64_t UnitsToTicks(double value, std::int64_t ticksPerUnit)
{
    const double ticks = value * static_cast<double>(ticksPerUnit);
    ENGINE_ASSERT_MSG(!std::isnan(ticks) && std::fabs(ticks) <= static_cast<double>(DateTime::MaxTicks),
                      "DateTime addition out of range");
    return std::llround(ticks);
}

/// A cursor over the text being parsed.
class Reader
{
public:
    explicit Reader(std::string_view text) : _text(text) {}

    bool AtEnd() const { return _pos >= _text.size(); }
    // Gives '\0' at the end, which a real '\0' in the text also gives; AtEnd() tells them apart.
    char Peek() const { return AtEnd() ? '\0' : _text[_pos]; }
    std::string_view Rest() const { return _text.substr(_pos); }
    // Not checked against the end: callers compare the remaining length first, because Rest()
    // needs _pos to stay within the text.
    void Skip(std::size_t count) { _pos += count; }

    bool Accept(char c)
    {
        // The AtEnd test stops a '\0' in a pattern from matching the end of the text.
        if (Peek() != c || AtEnd())
            return false;
        ++_pos;
        return true;
    }

    // An empty literal succeeds and consumes nothing.
    bool Accept(std::string_view literal)
    {
        if (Rest().substr(0, literal.size()) != literal)
            return false;
        _pos += literal.size();
        return true;
    }

    /// Between minDigits and maxDigits decimal digits.
    std::optional<int> Digits(int minDigits, int maxDigits)
    {
        int value = 0;
        int count = 0;
        while (count < maxDigits && !AtEnd() && Peek() >= '0' && Peek() <= '9')
        {
            value = value * 10 + (Peek() - '0');
            ++_pos;
            ++count;
        }
        if (count < minDigits)
            return std::nullopt;
        return value;
    }

    /// The fraction of a second as ticks, from between minDigits and maxDigits digits (at most 7).
    std::optional<std::int64_t> Fraction(int minDigits, int maxDigits)
    {
        std::int64_t ticks = 0;
        int count = 0;
        while (count < maxDigits && !AtEnd() && Peek() >= '0' && Peek() <= '9')
        {
            ticks = ticks * 10 + (Peek() - '0');
            ++_pos;
            ++count;
        }
        if (count < minDigits)
            return std::nullopt;
        // Pads on the right to seven places, since the digits are a fraction: "25" becomes 2500000
        // ticks, a quarter of a second, not 25. Zero digits, where allowed, give 0.
        for (int i = count; i < 7; ++i)
            ticks *= 10;
        return ticks;
    }

private:
    std::string_view _text;
    std::size_t _pos = 0;
};

/// The index of the longest name that starts the reader's text, ignoring ASCII case; consumes it.
template <std::size_t N>
std::optional<int> AcceptName(Reader& reader, const std::array<std::string_view, N>& names)
{
    int best = -1;
    std::size_t bestLength = 0;
    const std::string_view rest = reader.Rest();
    for (std::size_t i = 0; i < N; ++i)
    {
        const std::string_view name = names[i];
        if (!name.empty() && name.size() > bestLength && rest.size() >= name.size() &&
            EqualsIgnoreAsciiCase(rest.substr(0, name.size()), name))
        {
            best = static_cast<int>(i);
            bestLength = name.size();
        }
    }
    if (best < 0)
        return std::nullopt;
    reader.Skip(bestLength);
    return best;
}

/// "+hh:mm" / "-hh:mm" (or the shorter forms for "z" and "zz").
std::optional<std::int64_t> AcceptOffset(Reader& reader, int minHourDigits, bool withMinutes)
{
    int sign = 0;
    if (reader.Accept('+'))
        sign = 1;
    else if (reader.Accept('-'))
        sign = -1;
    else
        return std::nullopt;
    const auto hours = reader.Digits(minHourDigits, 2);
    if (!hours || *hours > 14)
        return std::nullopt;
    int minutes = 0;
    if (withMinutes)
    {
        if (!reader.Accept(':'))
            return std::nullopt;
        const auto parsed = reader.Digits(2, 2);
        if (!parsed || *parsed > 59)
            return std::nullopt;
        minutes = *parsed;
    }
    return sign *
           (static_cast<std::int64_t>(*hours) * TimeSpan::TicksPerHour + minutes * TimeSpan::TicksPerMinute);
}

/// Builds the result of a parse: a zone offset gives the same instant in local time.
std::optional<DateTime> MakeParsed(std::int64_t ticks, std::optional<std::int64_t> offsetTicks,
                                   DateTimeKind kind)
{
    if (ticks < DateTime::MinTicks || ticks > DateTime::MaxTicks)
        return std::nullopt;
    if (!offsetTicks)
        return DateTime(ticks, kind);
    const std::int64_t utc = ticks - *offsetTicks;
    if (utc < DateTime::MinTicks || utc > DateTime::MaxTicks)
        return std::nullopt;
    return DateTime(utc, DateTimeKind::Utc).ToLocalTime();
}

// What the pattern has collected so far. Fields the pattern does not mention keep these defaults,
// so a time-only pattern yields a time on 0001-01-01. The optional ones must tell "absent" from a
// real value such as index 0 or offset 0.
struct ParsedFields
{
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    std::int64_t fraction = 0;
    std::optional<int> dayOfWeek;
    std::optional<bool> pm;
    std::optional<std::int64_t> offset;
    bool utc = false;
};

bool ParsePattern(Reader& reader, std::string_view format, const CultureInfo& culture, ParsedFields& fields);

// Handles the one format token that starts at i, moving i past it and the reader past the matching
// text. A run of the same letter counts as one token, and its length picks the form. False ends
// the whole parse, so a half-consumed reader does no harm.
bool ParseToken(Reader& reader, std::string_view format, std::size_t& i, const CultureInfo& culture,
                ParsedFields& fields)
{
    const DateTimeFormatInfo& info = culture.DateTimeFormat();
    const char c = format[i];
    const int count = RepeatCount(format, i);
    // A single letter takes one or two digits, a doubled one exactly two, so "5" fits "d" but not
    // "dd". Only the upper limit is tested here; day 0 or 31 April is caught later by TryCreate.
    auto digits = [&](int& target, int maxValue) {
        const auto value = count == 1 ? reader.Digits(1, 2) : reader.Digits(2, 2);
        if (!value || *value > maxValue)
            return false;
        target = *value;
        return true;
    };

    switch (c)
    {
    case 'd':
        i += count;
        if (count <= 2)
            return digits(fields.day, 31);
        // The weekday sets no date; it is kept as an index and compared with the finished date in
        // TryParseExact.
        if (auto name = AcceptName(reader, count == 3 ? info.AbbreviatedDayNames : info.DayNames))
        {
            fields.dayOfWeek = *name;
            return true;
        }
        return false;
    case 'M':
        i += count;
        if (count <= 2)
            return digits(fields.month, 12);
        if (count == 3)
        {
            if (auto name = AcceptName(reader, info.AbbreviatedMonthNames))
            {
                fields.month = *name + 1;
                return true;
            }
            return false;
        }
        // The genitive form is tried first, as it is the one used beside a day number in some
        // languages; the plain name is the fallback. A failed AcceptName consumes nothing, so the
        // second try starts at the same place.
        if (auto name = AcceptName(reader, info.MonthGenitiveNames))
        {
            fields.month = *name + 1;
            return true;
        }
        if (auto name = AcceptName(reader, info.MonthNames))
        {
            fields.month = *name + 1;
            return true;
        }
        return false;
    case 'y':
    {
        i += count;
        if (count <= 2)
        {
            const auto value = count == 1 ? reader.Digits(1, 2) : reader.Digits(2, 2);
            if (!value)
                return false;
            // Two-digit years fall in 1950..2049, as the invariant calendar's TwoDigitYearMax.
            fields.year = *value + (*value < 50 ? 2000 : 1900);
            return true;
        }
        // Longer runs need exactly as many digits as letters, so "yyyy" refuses "987" but takes
        // "0987".
        const auto value = reader.Digits(count, count);
        if (!value)
            return false;
        fields.year = *value;
        return true;
    }
    case 'H':
        i += count;
        // Runs of more than two letters fail without reading anything; the same holds for "h", "m"
        // and "s".
        return count <= 2 && digits(fields.hour, 23);
    case 'h':
        i += count;
        return count <= 2 && digits(fields.hour, 12);
    case 'm':
        i += count;
        return count <= 2 && digits(fields.minute, 59);
    case 's':
        i += count;
        return count <= 2 && digits(fields.second, 59);
    case 'f':
    case 'F':
    {
        i += count;
        if (count > 7)
            return false;
        // "fff" demands three digits, while "FFF" accepts from none to three, as trailing zeros
        // may have been dropped.
        const auto ticks = reader.Fraction(c == 'f' ? count : 0, count);
        if (!ticks)
            return false;
        fields.fraction = *ticks;
        return true;
    }
    case 't':
    {
        i += count;
        const std::string_view am = count == 1 ? info.AMDesignator.substr(0, 1) : info.AMDesignator;
        const std::string_view pm = count == 1 ? info.PMDesignator.substr(0, 1) : info.PMDesignator;
        const std::string_view rest = reader.Rest();
        // An empty designator is passed over, as it would match any text; if the culture has
        // neither, the token fails.
        if (!am.empty() && rest.size() >= am.size() && EqualsIgnoreAsciiCase(rest.substr(0, am.size()), am))
        {
            reader.Skip(am.size());
            fields.pm = false;
            return true;
        }
        if (!pm.empty() && rest.size() >= pm.size() && EqualsIgnoreAsciiCase(rest.substr(0, pm.size()), pm))
        {
            reader.Skip(pm.size());
            fields.pm = true;
            return true;
        }
        return false;
    }
    case 'g':
    {
        // The era, as the formatter writes it: the Gregorian calendar has the one era "A.D.".
        i += count;
        constexpr std::string_view kEra = "A.D.";
        const std::string_view rest = reader.Rest();
        if (rest.size() < kEra.size() || !EqualsIgnoreAsciiCase(rest.substr(0, kEra.size()), kEra))
            return false;
        reader.Skip(kEra.size());
        return true;
    }
    // The zone is optional here: 'Z' marks UTC, a sign must begin a full "+hh:mm", and with
    // neither the token succeeds without consuming text.
    case 'K':
        i += 1;
        if (reader.Accept('Z'))
        {
            fields.utc = true;
            return true;
        }
        if (reader.Peek() == '+' || reader.Peek() == '-')
        {
            fields.offset = AcceptOffset(reader, 2, true);
            return fields.offset.has_value();
        }
        return true;
    case 'z':
        i += count;
        // "z" takes one or two hour digits, "zz" exactly two, and "zzz" adds the minutes. Unlike
        // "K", a missing offset is a failure.
        fields.offset = AcceptOffset(reader, count == 1 ? 1 : 2, count >= 3);
        return fields.offset.has_value();
    case ':':
        i += 1;
        return reader.Accept(info.TimeSeparator);
    case '/':
        i += 1;
        return reader.Accept(info.DateSeparator);
    case '\'':
    case '"':
    {
        // The literal runs to the next quote of the same sort, so the other quote character may
        // stand inside it. An unclosed quote fails.
        const std::size_t close = format.find(c, i + 1);
        if (close == std::string_view::npos)
            return false;
        const std::string_view literal = format.substr(i + 1, close - i - 1);
        i = close + 1;
        return reader.Accept(literal);
    }
    case '\\':
        if (i + 1 >= format.size())
            return false;
        i += 2;
        // i has already moved on by two, so i - 1 is the escaped character: for "\h" at 0, i is 2
        // and format[1] is 'h'.
        return reader.Accept(format[i - 1]);
    case '%':
        if (i + 1 >= format.size() || format[i + 1] == '%')
            return false;
        {
            std::size_t single = 0;
            // A one-character view with its own index keeps the run length at 1. In "%dd" the
            // first 'd' is therefore a token of its own, and the outer loop goes on with the
            // second.
            const std::string_view one = format.substr(i + 1, 1);
            i += 2;
            return ParseToken(reader, one, single, culture, fields);
        }
    default:
        i += 1;
        return reader.Accept(c);
    }
}

bool ParsePattern(Reader& reader, std::string_view format, const CultureInfo& culture, ParsedFields& fields)
{
    std::size_t i = 0;
    while (i < format.size())
    {
        if (!ParseToken(reader, format, i, culture, fields))
            return false;
    }
    // Text left over after the last token is a failure, not ignored.
    return reader.AtEnd();
}

}

DateTime::DateTime(int year, int month, int day, DateTimeKind kind)
    : DateTime(year, month, day, 0, 0, 0, 0, kind)
{
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, 0, kind)
{
}

// The shorter constructors end here. TryCreate builds its value from ticks and kind, a different
// constructor, so the call does not loop back.
DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
{
    const auto created = TryCreate(year, month, day, hour, minute, second, millisecond, kind);
    ENGINE_ASSERT_MSG(created.has_value(), "DateTime components out of range");
    *this = *created;
}

// Checks date and time separately and adds them only if both are valid. Milliseconds are the
// finest input; parsers add finer fractions to the ticks afterwards.
std::optional<DateTime> DateTime::TryCreate(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond, DateTimeKind kind)
{
    const auto date = DateToTicks(year, month, day);
    const auto time = TimeToTicks(hour, minute, second, millisecond);
    if (!date || !time)
        return std::nullopt;
    return DateTime(*date + *time, kind);
}

int DateTime::Year() const
{
    return ToCivil(_ticks).year;
}

int DateTime::Month() const
{
    return ToCivil(_ticks).month;
}

int DateTime::Day() const
{
    return ToCivil(_ticks).day;
}

engine::DayOfWeek DateTime::DayOfWeek() const
{
    // 0001-01-01 was a Monday.
    return static_cast<engine::DayOfWeek>((_ticks / TimeSpan::TicksPerDay + 1) % 7);
}

int DateTime::DayOfYear() const
{
    return ToCivil(_ticks).dayOfYear;
}

DateTime DateTime::Date() const
{
    return DateTime(_ticks - _ticks % TimeSpan::TicksPerDay, _kind);
}

DateTime DateTime::AddTicks(std::int64_t ticks) const
{
    // Compares with the room left on each side instead of adding first, so a huge argument cannot
    // overflow the test itself.
    ENGINE_ASSERT_MSG(ticks <= MaxTicks - _ticks && ticks >= MinTicks - _ticks,
                      "DateTime addition out of range");
    return DateTime(_ticks + ticks, _kind);
}

DateTime DateTime::AddMilliseconds(double value) const
{
    return AddTicks(UnitsToTicks(value, TimeSpan::TicksPerMillisecond));
}

DateTime DateTime::AddSeconds(double value) const
{
    return AddTicks(UnitsToTicks(value, TimeSpan::TicksPerSecond));
}

DateTime DateTime::AddMinutes(double value) const
{
    return AddTicks(UnitsToTicks(value, TimeSpan::TicksPerMinute));
}

DateTime DateTime::AddHours(double value) const
{
    return AddTicks(UnitsToTicks(value, TimeSpan::TicksPerHour));
}

DateTime DateTime::AddDays(double value) const
{
    return AddTicks(UnitsToTicks(value, TimeSpan::TicksPerDay));
}

DateTime DateTime::AddMonths(int months) const
{
    // Bounds the argument before it is added to the month, which keeps the int arithmetic below
    // from overflowing.
    ENGINE_ASSERT_MSG(months >= -120000 && months <= 120000, "DateTime.AddMonths out of range");
    const CivilDate date = ToCivil(_ticks);
    // Months counted from January of the date's year. It may be negative or exceed 11, and the
    // branches below turn it into a year step and a month from 1 to 12.
    const int index = date.month - 1 + months;
    int year = date.year;
    int month = 0;
    if (index >= 0)
    {
        month = index % 12 + 1;
        year += index / 12;
    }
    else
    {
        // Division truncates toward zero in C++, so negative counts need their own formula.
        // January minus one month gives index -1: month 12 + 0 = 12 and year step -12 / 12 = -1.
        // Index -12 gives month 12 - 11 = 1, also one year back.
        month = 12 + (index + 1) % 12;
        year += (index - 11) / 12;
    }
    ENGINE_ASSERT_MSG(year >= 1 && year <= 9999, "DateTime.AddMonths out of range");
    // A day the target month lacks falls back to its last one: 31 January plus one month is 28 or
    // 29 February. Adding the month back therefore does not always restore the date.
    const int day = std::min(date.day, DaysInMonth(year, month));
    return DateTime(*DateToTicks(year, month, day) + _ticks % TimeSpan::TicksPerDay, _kind);
}

DateTime DateTime::AddYears(int years) const
{
    ENGINE_ASSERT_MSG(years >= -10000 && years <= 10000, "DateTime.AddYears out of range");
    // The limit of 10000 years matches the 120000 months AddMonths accepts. 29 February moves to
    // 28 February when the target year is common.
    return AddMonths(years * 12);
}

bool DateTime::IsLeapYear(int year)
{
    ENGINE_ASSERT_MSG(year >= 1 && year <= 9999, "year out of range");
    return IsLeap(year);
}

int DateTime::DaysInMonth(int year, int month)
{
    ENGINE_ASSERT_MSG(year >= 1 && year <= 9999 && month >= 1 && month <= 12, "month out of range");
    const auto& days = DaysToMonth(year);
    return days[month] - days[month - 1];
}

// Goes through Clock, so a substituted clock governs this and every other "now" here.
DateTime DateTime::Now()
{
    return Clock::LocalNow();
}

DateTime DateTime::UtcNow()
{
    return Clock::UtcNow();
}

DateTime DateTime::Today()
{
    return Clock::LocalNow().Date();
}

// An Unspecified value is taken as local time here, but as UTC in ToLocalTime, so converting one
// both ways does not cancel out. The offset is the clock's current one, whatever date the value
// holds.
DateTime DateTime::ToUniversalTime() const
{
    if (_kind == DateTimeKind::Utc)
        return *this;
    return DateTime(ClampTicks(_ticks - Clock::UtcOffset().Ticks()), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const
{
    if (_kind == DateTimeKind::Local)
        return *this;
    return DateTime(ClampTicks(_ticks + Clock::UtcOffset().Ticks()), DateTimeKind::Local);
}

namespace
{
// The top two bits of the 64-bit form carry the kind and the lower 62 the ticks. Neither bit set
// means Unspecified.
constexpr std::uint64_t kKindUtcBit = 0x4000'0000'0000'0000ULL;
constexpr std::uint64_t kKindLocalBit = 0x8000'0000'0000'0000ULL;
constexpr std::uint64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFULL;
/// Negative UTC ticks of a Local value near MinValue wrap around inside the 62-bit field.
constexpr std::int64_t kTicksCeiling = 0x4000'0000'0000'0000LL;
}

std::int64_t DateTime::ToBinary() const
{
    switch (_kind)
    {
    case DateTimeKind::Utc:
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(_ticks) | kKindUtcBit);
    case DateTimeKind::Local:
    {
        // A Local value is stored as its UTC ticks, so it names the same instant when read under
        // another offset. Only its wall time then differs.
        std::int64_t stored = _ticks - Clock::UtcOffset().Ticks();
        if (stored < 0)
            stored += kTicksCeiling;
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(stored) | kKindLocalBit);
    }
    case DateTimeKind::Unspecified:
        break;
    }
    return _ticks;
}

std::optional<DateTime> DateTime::TryFromBinary(std::int64_t data)
{
    const auto bits = static_cast<std::uint64_t>(data);
    std::int64_t ticks = static_cast<std::int64_t>(bits & kTicksMask);
    if ((bits & kKindLocalBit) != 0)
    {
        // The last day's worth of the 62-bit field stands for negative ticks. Local tick 0 at
        // offset +1h is stored as the ceiling minus one hour; this brings back minus one hour, and
        // the offset then restores 0.
        if (ticks > kTicksCeiling - TimeSpan::TicksPerDay)
            ticks -= kTicksCeiling;
        ticks += Clock::UtcOffset().Ticks();
        // As .NET: small negative times wrap to the previous day's time of day.
        if (ticks < 0)
            ticks += TimeSpan::TicksPerDay;
        if (ticks < MinTicks || ticks > MaxTicks)
            return std::nullopt;
        return DateTime(ticks, DateTimeKind::Local);
    }
    // Only the upper end needs a test, as the mask has removed the sign. The Local bit was tested
    // first, so it wins if both kind bits are set.
    if (ticks > MaxTicks)
        return std::nullopt;
    return DateTime(ticks, (bits & kKindUtcBit) != 0 ? DateTimeKind::Utc : DateTimeKind::Unspecified);
}

// For data known to be valid; TryFromBinary reports a bad value instead of asserting.
DateTime DateTime::FromBinary(std::int64_t data)
{
    const auto value = TryFromBinary(data);
    ENGINE_ASSERT_MSG(value.has_value(), "DateTime binary data out of range");
    return *value;
}

std::int64_t DateTime::ToUnixTimeSeconds() const
{
    // Dividing before subtracting the epoch rounds down on both sides of 1970: half a second
    // before it gives -1, where the other order would truncate to 0.
    return ToUniversalTime()._ticks / TimeSpan::TicksPerSecond - kUnixEpochSeconds;
}

std::int64_t DateTime::ToUnixTimeMilliseconds() const
{
    return ToUniversalTime()._ticks / TimeSpan::TicksPerMillisecond - kUnixEpochSeconds * 1000;
}

DateTime DateTime::FromUnixTimeSeconds(std::int64_t seconds)
{
    // Both limits are in the argument's own unit and are tested before the multiplication, which
    // could otherwise overflow.
    ENGINE_ASSERT_MSG(seconds >= -kUnixEpochSeconds &&
                          seconds <= MaxTicks / TimeSpan::TicksPerSecond - kUnixEpochSeconds,
                      "Unix time out of range");
    return DateTime(UnixEpochTicks + seconds * TimeSpan::TicksPerSecond, DateTimeKind::Utc);
}

DateTime DateTime::FromUnixTimeMilliseconds(std::int64_t milliseconds)
{
    ENGINE_ASSERT_MSG(milliseconds >= -kUnixEpochSeconds * 1000 &&
                          milliseconds <= MaxTicks / TimeSpan::TicksPerMillisecond - kUnixEpochSeconds * 1000,
                      "Unix time out of range");
    return DateTime(UnixEpochTicks + milliseconds * TimeSpan::TicksPerMillisecond, DateTimeKind::Utc);
}

// Accepts "yyyy-MM-dd", then 'T' or a space, then "HH:mm:ss" with up to seven fraction digits and
// an optional zone. Seconds are required, and a date alone is refused.
std::optional<DateTime> DateTime::TryParseIso8601(std::string_view text)
{
    Reader reader(text);
    const auto year = reader.Digits(4, 4);
    if (!year || !reader.Accept('-'))
        return std::nullopt;
    const auto month = reader.Digits(2, 2);
    if (!month || !reader.Accept('-'))
        return std::nullopt;
    const auto day = reader.Digits(2, 2);
    if (!day || !(reader.Accept('T') || reader.Accept(' ')))
        return std::nullopt;
    const auto hour = reader.Digits(2, 2);
    if (!hour || !reader.Accept(':'))
        return std::nullopt;
    const auto minute = reader.Digits(2, 2);
    if (!minute || !reader.Accept(':'))
        return std::nullopt;
    const auto second = reader.Digits(2, 2);
    if (!second)
        return std::nullopt;
    std::int64_t fraction = 0;
    if (reader.Accept('.'))
    {
        const auto parsed = reader.Fraction(1, 7);
        if (!parsed)
            return std::nullopt;
        fraction = *parsed;
    }

    std::optional<std::int64_t> offset;
    // Text without a zone is read as local time; only 'Z' gives Utc. With a numeric offset the
    // result is Local as well, but converted.
    DateTimeKind kind = DateTimeKind::Local;
    if (reader.Accept('Z'))
    {
        kind = DateTimeKind::Utc;
    }
    else if (reader.Peek() == '+' || reader.Peek() == '-')
    {
        offset = AcceptOffset(reader, 2, true);
        if (!offset)
            return std::nullopt;
    }
    if (!reader.AtEnd())
        return std::nullopt;

    // Digits only counted the characters, so month 13 or hour 24 is first refused here.
    const auto base = TryCreate(*year, *month, *day, *hour, *minute, *second, 0, kind);
    if (!base)
        return std::nullopt;
    return MakeParsed(base->_ticks + fraction, offset, kind);
}

// Matches the whole text against a culture's pattern. The result is Utc for a UTC mark, Local when
// a numeric offset was read, and otherwise Unspecified.
std::optional<DateTime> DateTime::TryParseExact(std::string_view text, std::string_view format,
                                                const CultureInfo& culture)
{
    if (format.empty())
        return std::nullopt;
    std::string_view pattern = format;
    // Declared outside the branch because pattern is only a view: the joined text must live until
    // parsing ends.
    std::string combined;
    // A single character names a standard format and is expanded; a lone custom letter has to be
    // written with a percent sign, as in "%d".
    if (format.size() == 1)
    {
        if (format[0] == 'f')
        {
            combined = std::string(culture.DateTimeFormat().LongDatePattern) + " " +
                       std::string(culture.DateTimeFormat().ShortTimePattern);
            pattern = combined;
        }
        else
        {
            const auto standard =
                text::detail::ExpandStandardDatePattern(format[0], culture.DateTimeFormat());
            if (!standard || standard->empty())
                return std::nullopt;
            pattern = *standard;
        }
    }

    ParsedFields fields;
    // These three formats mean UTC by definition, so the kind does not depend on a zone token.
    if (format == "u" || format == "R" || format == "r")
        fields.utc = true;
    Reader reader(text);
    if (!ParsePattern(reader, pattern, culture, fields))
        return std::nullopt;

    int hour = fields.hour;
    if (fields.pm.has_value())
    {
        // An hour above 12 can only come from a 24-hour field ("HH tt", which the formatter
        // writes as "21 PM"): with PM it stands as it is, with AM it contradicts the designator.
        if (hour > 12)
        {
            if (!*fields.pm)
                return std::nullopt;
        }
        else
            hour = hour % 12 + (*fields.pm ? 12 : 0);
    }

    const auto base = TryCreate(fields.year, fields.month, fields.day, hour, fields.minute, fields.second);
    if (!base)
        return std::nullopt;
    // A weekday in the text must agree with the date. The name's index is compared with the enum
    // value directly, so both must count from the same day.
    if (fields.dayOfWeek && static_cast<int>(base->DayOfWeek()) != *fields.dayOfWeek)
        return std::nullopt;
    const DateTimeKind kind = fields.utc ? DateTimeKind::Utc : DateTimeKind::Unspecified;
    return MakeParsed(base->_ticks + fields.fraction, fields.offset, kind);
}

// The text follows the current culture; pass a format and a culture where it has to be read back.
std::string DateTime::ToString() const
{
    return engine::ToString(*this, {}, CultureInfo::Current());
}

std::string DateTime::ToString(std::string_view format, const CultureInfo& culture) const
{
    return engine::ToString(*this, format, culture);
}

}
