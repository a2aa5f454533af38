#pragma once

#include <cmath>
#include <compare>
#include <cstdint>

#include "engine/core/Debug.h"

namespace engine
{

/// A signed duration in ticks of 100 ns, with the component and total accessors of .NET's TimeSpan.
/// Overflowing arithmetic is a programmer error (ENGINE_ASSERT), as .NET throws there.
class TimeSpan
{
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = TicksPerMillisecond * 1000;
    static constexpr std::int64_t TicksPerMinute = TicksPerSecond * 60;
    static constexpr std::int64_t TicksPerHour = TicksPerMinute * 60;
    static constexpr std::int64_t TicksPerDay = TicksPerHour * 24;

    static const TimeSpan Zero;
    static const TimeSpan MaxValue;
    static const TimeSpan MinValue;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : _ticks(ticks) {}
    constexpr TimeSpan(int hours, int minutes, int seconds) : TimeSpan(0, hours, minutes, seconds, 0) {}
    constexpr TimeSpan(int days, int hours, int minutes, int seconds)
        : TimeSpan(days, hours, minutes, seconds, 0)
    {
    }
    constexpr TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds)
        : _ticks(((((static_cast<std::int64_t>(days) * 24 + hours) * 60 + minutes) * 60 + seconds) * 1000 +
                  milliseconds) *
                 TicksPerMillisecond)
    {
    }

    static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }
    /// The From... functions convert to the nearest tick (llround(value * ticks per unit)), not to the
    /// nearest millisecond as .NET Framework did, so fractions below a millisecond survive.
    /// NaN or a value outside the tick range is a programmer error.
    static TimeSpan FromDays(double value) { return FromUnits(value, TicksPerDay); }
    static TimeSpan FromHours(double value) { return FromUnits(value, TicksPerHour); }
    static TimeSpan FromMinutes(double value) { return FromUnits(value, TicksPerMinute); }
    static TimeSpan FromSeconds(double value) { return FromUnits(value, TicksPerSecond); }
    static TimeSpan FromMilliseconds(double value) { return FromUnits(value, TicksPerMillisecond); }

    constexpr std::int64_t Ticks() const { return _ticks; }
    /// Components are truncated toward zero and keep the sign: -1.5 h has Hours() == -1, Minutes() == -30.
    constexpr int Days() const { return static_cast<int>(_ticks / TicksPerDay); }
    constexpr int Hours() const { return static_cast<int>(_ticks / TicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(_ticks / TicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(_ticks / TicksPerSecond % 60); }
    constexpr int Milliseconds() const { return static_cast<int>(_ticks / TicksPerMillisecond % 1000); }

    constexpr double TotalDays() const { return static_cast<double>(_ticks) / TicksPerDay; }
    constexpr double TotalHours() const { return static_cast<double>(_ticks) / TicksPerHour; }
    constexpr double TotalMinutes() const { return static_cast<double>(_ticks) / TicksPerMinute; }
    constexpr double TotalSeconds() const { return static_cast<double>(_ticks) / TicksPerSecond; }
    constexpr double TotalMilliseconds() const { return static_cast<double>(_ticks) / TicksPerMillisecond; }

    /// The absolute value; MinValue has none (programmer error).
    constexpr TimeSpan Duration() const
    {
        ENGINE_ASSERT_MSG(_ticks != INT64_MIN, "TimeSpan.MinValue has no duration");
        return TimeSpan(_ticks < 0 ? -_ticks : _ticks);
    }
    constexpr TimeSpan Negate() const
    {
        ENGINE_ASSERT_MSG(_ticks != INT64_MIN, "TimeSpan.MinValue cannot be negated");
        return TimeSpan(-_ticks);
    }

    constexpr TimeSpan operator-() const { return Negate(); }
    constexpr TimeSpan operator+() const { return *this; }
    constexpr TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    constexpr TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }

    friend constexpr TimeSpan operator+(TimeSpan a, TimeSpan b)
    {
        std::int64_t sum = 0;
        ENGINE_ASSERT_MSG(!__builtin_add_overflow(a._ticks, b._ticks, &sum), "TimeSpan overflow");
        return TimeSpan(sum);
    }
    friend constexpr TimeSpan operator-(TimeSpan a, TimeSpan b)
    {
        std::int64_t difference = 0;
        ENGINE_ASSERT_MSG(!__builtin_sub_overflow(a._ticks, b._ticks, &difference), "TimeSpan overflow");
        return TimeSpan(difference);
    }

    friend constexpr bool operator==(TimeSpan, TimeSpan) = default;
    friend constexpr auto operator<=>(TimeSpan, TimeSpan) = default;

private:
    static TimeSpan FromUnits(double value, std::int64_t ticksPerUnit)
    {
        const double ticks = value * static_cast<double>(ticksPerUnit);
        // 2^63 is exactly representable; anything at or past it does not fit in int64.
        ENGINE_ASSERT_MSG(!std::isnan(ticks) && ticks < 9223372036854775808.0 &&
                              ticks >= -9223372036854775808.0,
                          "TimeSpan value out of range");
        return TimeSpan(std::llround(ticks));
    }

    std::int64_t _ticks = 0;
};

inline constexpr TimeSpan TimeSpan::Zero{0};
inline constexpr TimeSpan TimeSpan::MaxValue{INT64_MAX};
inline constexpr TimeSpan TimeSpan::MinValue{INT64_MIN};

}
