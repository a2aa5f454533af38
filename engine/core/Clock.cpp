/*
 * Supplies wall time, UTC offset and monotonic time through a replaceable clock. Clock::Current
 * returns the clock installed with Set, or the built-in system clock when there is none. FakeClock
 * moves only when told to, which makes time-dependent code repeatable.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <ctime>

namespace engine
{

namespace
{

struct ClockState
{
    SystemClock system;
    // Not owned: an installed clock must outlive its use here, until another is set or the pointer
    // is reset. Null selects system.
    IClock* current = nullptr;
};

ClockState gClock;

}

DateTime IClock::LocalNow() const
{
    return DateTime::SpecifyKind(UtcNow().Add(UtcOffset()), DateTimeKind::Local);
}

DateTime SystemClock::UtcNow() const
{
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    // Ticks are 100 ns, so one second after the Unix epoch adds 10,000,000.
    const auto sinceEpoch =
        std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch()).count();
    return DateTime(DateTime::UnixEpochTicks + sinceEpoch, DateTimeKind::Utc);
}

TimeSpan SystemClock::UtcOffset() const
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr)
        return TimeSpan::Zero;
    // tm_gmtoff is in seconds east of UTC, with daylight saving included: 3600 means one hour
    // ahead.
    return TimeSpan(static_cast<std::int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond);
}

double SystemClock::MonotonicSeconds() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

FakeClock::FakeClock(DateTime utcStart, TimeSpan offset)
    : _utcNow(DateTime::SpecifyKind(utcStart, DateTimeKind::Utc)), _offset(offset)
{
}

// Leaves the monotonic time alone, so tests can make the wall clock jump, even backwards, without
// elapsed time changing.
void FakeClock::SetUtcNow(DateTime utcNow)
{
    _utcNow = DateTime::SpecifyKind(utcNow, DateTimeKind::Utc);
}

void FakeClock::Advance(TimeSpan step)
{
    ENGINE_ASSERT_MSG(step >= TimeSpan::Zero, "FakeClock cannot go back");
    _utcNow = _utcNow.Add(step);
    _monotonicSeconds += step.TotalSeconds();
}

void FakeClock::AdvanceSeconds(double seconds)
{
    ENGINE_ASSERT_MSG(seconds >= 0.0, "FakeClock cannot go back");
    _utcNow = _utcNow.Add(TimeSpan::FromSeconds(seconds));
    _monotonicSeconds += seconds;
}

const IClock& Clock::Current()
{
    if (gClock.current != nullptr)
        return *gClock.current;
    return gClock.system;
}

void Clock::Set(IClock* clock)
{
    gClock.current = clock;
}

void Clock::ResetForTests()
{
    gClock.current = nullptr;
}

}
