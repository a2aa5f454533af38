#pragma once

#include <cstdint>

namespace engine
{

/// Elapsed time on Clock's monotonic clock (fake in tests). Created stopped at zero; Start on a
/// running stopwatch and Stop on a stopped one do nothing, and a restart after Stop adds to the
/// time already measured.
class Stopwatch
{
public:
    void Start();
    void Stop();
    bool IsRunning() const { return _running; }
    double ElapsedSeconds() const;
    /// Whole milliseconds, rounded down (a span that lands a hair below a whole millisecond
    /// through binary subtraction, such as 75.1 - 0.1, counts as that millisecond).
    std::int64_t ElapsedMilliseconds() const;

private:
    double _startedAt = 0.0;
    double _banked = 0.0;
    bool _running = false;
};

}
