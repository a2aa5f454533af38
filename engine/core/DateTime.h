#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Debug.h"
#include "engine/core/TimeSpan.h"
#include "engine/core/text/Culture.h"

namespace engine
{

enum class DateTimeKind
{
    Unspecified,
    Utc,
    Local
};

enum class DayOfWeek
{
    Sunday = 0,
    Monday,
    Tuesday,
    Wednesday,
    Thursday,
    Friday,
    Saturday
};

/// A date and time of the proleptic Gregorian calendar as .NET's DateTime: ticks of 100 ns since
/// 0001-01-01 00:00:00, and a kind. "Local" means the device time zone of the injectable Clock.
/// Comparisons and differences look at the ticks only, never at the kind (as .NET).
/// Out-of-range values and invalid components are programmer errors (ENGINE_ASSERT); use TryCreate
/// or the Try... parsers for input that may be invalid.
class DateTime
{
public:
    static constexpr std::int64_t MinTicks = 0;
    /// 9999-12-31 23:59:59.9999999
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;
    /// Ticks of 1970-01-01 00:00:00.
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

    static const DateTime MinValue;
    static const DateTime MaxValue;
    /// 1970-01-01 00:00:00, kind Utc.
    static const DateTime UnixEpoch;

    /// MinValue.
    constexpr DateTime() = default;
    constexpr explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified)
        : _ticks(ticks), _kind(kind)
    {
        ENGINE_ASSERT_MSG(ticks >= MinTicks && ticks <= MaxTicks, "DateTime ticks out of range");
    }
    DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
             DateTimeKind kind = DateTimeKind::Unspecified);

    /// Empty when a component is out of range (month 13, February 30, hour 24, ...).
    static std::optional<DateTime> TryCreate(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0, int millisecond = 0,
                                             DateTimeKind kind = DateTimeKind::Unspecified);

    constexpr std::int64_t Ticks() const { return _ticks; }
    constexpr DateTimeKind Kind() const { return _kind; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(_ticks / TimeSpan::TicksPerHour % 24); }
    int Minute() const { return static_cast<int>(_ticks / TimeSpan::TicksPerMinute % 60); }
    int Second() const { return static_cast<int>(_ticks / TimeSpan::TicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(_ticks / TimeSpan::TicksPerMillisecond % 1000); }
    engine::DayOfWeek DayOfWeek() const;
    /// 1 to 366.
    int DayOfYear() const;
    /// Midnight of the same day, same kind.
    DateTime Date() const;
    TimeSpan TimeOfDay() const { return TimeSpan(_ticks % TimeSpan::TicksPerDay); }

    DateTime AddTicks(std::int64_t ticks) const;
    DateTime Add(TimeSpan value) const { return AddTicks(value.Ticks()); }
    /// The Add... functions of a double move by the nearest tick (llround(value * ticks per unit)),
    /// not by whole milliseconds as .NET Framework did.
    DateTime AddMilliseconds(double value) const;
    DateTime AddSeconds(double value) const;
    DateTime AddMinutes(double value) const;
    DateTime AddHours(double value) const;
    DateTime AddDays(double value) const;
    /// Keeps the time of day; a day past the end of the target month becomes its last day (Jan 31 + 1 -> Feb
    /// 28/29).
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const;

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    /// Read the injectable Clock, never the system clock directly.
    static DateTime Now();
    static DateTime UtcNow();
    /// Today at midnight, kind Local.
    static DateTime Today();

    static DateTime SpecifyKind(DateTime value, DateTimeKind kind) { return DateTime(value._ticks, kind); }

    /// Utc stays as is; Local and Unspecified are taken as local time and shifted by Clock::UtcOffset().
    /// Results past MinValue/MaxValue are clamped to them.
    DateTime ToUniversalTime() const;
    /// Local stays as is; Utc and Unspecified are taken as UTC and shifted by Clock::UtcOffset().
    DateTime ToLocalTime() const;

    /// .NET's binary layout: ticks in the low 62 bits, kind in the top two (Utc 01, Local 1x). A Local
    /// value is stored as its UTC ticks (using the current offset) and read back into the offset current
    /// at reading time.
    std::int64_t ToBinary() const;
    static DateTime FromBinary(std::int64_t data);
    /// Empty when `data` holds ticks out of range (e.g. a corrupt save).
    static std::optional<DateTime> TryFromBinary(std::int64_t data);

    /// Of the UTC instant (ToUniversalTime), rounded toward the past.
    std::int64_t ToUnixTimeSeconds() const;
    std::int64_t ToUnixTimeMilliseconds() const;
    /// Kind Utc.
    static DateTime FromUnixTimeSeconds(std::int64_t seconds);
    static DateTime FromUnixTimeMilliseconds(std::int64_t milliseconds);

    /// Accepts "yyyy-MM-ddTHH:mm:ss" or "yyyy-MM-dd HH:mm:ss", then an optional fraction of 1 to 7
    /// digits, then an optional zone: "Z" gives kind Utc, "+hh:mm"/"-hh:mm" gives the same instant in
    /// local time (kind Local), and no zone gives kind Local (the game writes local times that way).
    static std::optional<DateTime> TryParseIso8601(std::string_view text);
    /// Parses text written with a custom pattern of the date format specifiers (d, dd, ddd, dddd, M..MMMM,
    /// y..yyyyy, h, hh, H, HH, m, mm, s, ss, f.., F.., t, tt, g/gg (the era "A.D."), K, z, zz, zzz, ':' '/'
    /// as the culture's separators, quoted text, \ escapes, "%x"), or with one of the standard one-letter
    /// patterns. Whole-text match, no surrounding white space. The day name, when present, must fit the date.
    /// Kind: Utc for a "Z" zone, Local (converted) for an offset, otherwise Unspecified.
    static std::optional<DateTime> TryParseExact(std::string_view text, std::string_view format,
                                                 const CultureInfo& culture = CultureInfo::Invariant());

    /// The invariant "G" form: "MM/dd/yyyy HH:mm:ss", the same as Format("{0}", value).
    std::string ToString() const;
    /// A standard or custom date format as in Format("{0:<format>}", value); a bad format is logged and
    /// gives the format text back.
    std::string ToString(std::string_view format,
                         const CultureInfo& culture = CultureInfo::Invariant()) const;

    friend constexpr bool operator==(DateTime a, DateTime b) { return a._ticks == b._ticks; }
    friend constexpr std::strong_ordering operator<=>(DateTime a, DateTime b)
    {
        return a._ticks <=> b._ticks;
    }
    friend DateTime operator+(DateTime a, TimeSpan b) { return a.Add(b); }
    friend DateTime operator-(DateTime a, TimeSpan b) { return a.AddTicks(-b.Ticks()); }
    friend constexpr TimeSpan operator-(DateTime a, DateTime b) { return TimeSpan(a._ticks - b._ticks); }
    DateTime& operator+=(TimeSpan value) { return *this = Add(value); }
    DateTime& operator-=(TimeSpan value) { return *this = *this - value; }

private:
    std::int64_t _ticks = 0;
    DateTimeKind _kind = DateTimeKind::Unspecified;
};

inline constexpr DateTime DateTime::MinValue{0};
inline constexpr DateTime DateTime::MaxValue{DateTime::MaxTicks};
inline constexpr DateTime DateTime::UnixEpoch{DateTime::UnixEpochTicks, DateTimeKind::Utc};

}
