/*
 * Sums separate runs: Stop banks the span since Start, and a reading while running adds the open
 * span.
 */
#include "engine/core/Stopwatch.h"

#include <cmath>

#include "engine/core/Clock.h"

namespace engine
{

namespace
{

// Keeps rounding error from losing a millisecond: 2.9999999995 would floor to 2, but gives 3 with
// this added.
constexpr double kRoundingToleranceMs = 1e-6;

}

void Stopwatch::Start()
{
    if (_running)
        return;
    _startedAt = Clock::MonotonicSeconds();
    _running = true;
}

void Stopwatch::Stop()
{
    if (!_running)
        return;
    _banked += Clock::MonotonicSeconds() - _startedAt;
    _running = false;
}

double Stopwatch::ElapsedSeconds() const
{
    return _running ? _banked + (Clock::MonotonicSeconds() - _startedAt) : _banked;
}

std::int64_t Stopwatch::ElapsedMilliseconds() const
{
    return static_cast<std::int64_t>(std::floor(ElapsedSeconds() * 1000.0 + kRoundingToleranceMs));
}

}
