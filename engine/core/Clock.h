#pragma once

#include "engine/core/DateTime.h"
#include "engine/core/TimeSpan.h"

namespace engine
{

/// The wall and monotonic clocks. Code reads time through Clock, never from the system directly, so
/// tests and headless runs can substitute a FakeClock.
class IClock
{
public:
    virtual ~IClock() = default;
    /// Kind Utc.
    virtual DateTime UtcNow() const = 0;
    /// The device time zone's offset from UTC now (positive east of Greenwich).
    virtual TimeSpan UtcOffset() const = 0;
    /// Seconds of a steady clock with an arbitrary origin; never goes back.
    virtual double MonotonicSeconds() const = 0;
    /// UtcNow() + UtcOffset(), kind Local.
    DateTime LocalNow() const;
};

/// The real clocks: system_clock, the C library's time zone (tm_gmtoff) and steady_clock.
class SystemClock final : public IClock
{
public:
    DateTime UtcNow() const override;
    TimeSpan UtcOffset() const override;
    double MonotonicSeconds() const override;
};

/// A clock that moves only when told, for tests and headless simulation. Monotonic time starts at 0.
class FakeClock final : public IClock
{
public:
    explicit FakeClock(DateTime utcStart = DateTime(2026, 1, 1, 12, 0, 0, DateTimeKind::Utc),
                       TimeSpan offset = TimeSpan::Zero);

    DateTime UtcNow() const override { return _utcNow; }
    TimeSpan UtcOffset() const override { return _offset; }
    double MonotonicSeconds() const override { return _monotonicSeconds; }

    /// The value's ticks are taken as UTC whatever its kind. Moves the wall clock only (as a user
    /// changing the device time would); monotonic time stays.
    void SetUtcNow(DateTime utcNow);
    void SetUtcOffset(TimeSpan offset) { _offset = offset; }
    void SetMonotonicSeconds(double seconds) { _monotonicSeconds = seconds; }
    /// Moves UTC and monotonic time forward together. A negative step is a programmer error.
    void Advance(TimeSpan step);
    void AdvanceSeconds(double seconds);

private:
    DateTime _utcNow;
    TimeSpan _offset;
    double _monotonicSeconds = 0.0;
};

/// The process-wide clock in use: the system clock unless a test or the simulation set another.
struct Clock
{
    static const IClock& Current();
    /// Not owned: `clock` must outlive its use. nullptr restores the system clock.
    static void Set(IClock* clock);
    static DateTime UtcNow() { return Current().UtcNow(); }
    static DateTime LocalNow() { return Current().LocalNow(); }
    static TimeSpan UtcOffset() { return Current().UtcOffset(); }
    static double MonotonicSeconds() { return Current().MonotonicSeconds(); }
    /// Back to the system clock.
    static void ResetForTests();
};

}
