/*
 * Answers time queries from the shared g_time state, which the frame loop fills and the setters
 * here adjust. While a fixed step runs, the scaled readings switch to fixed-step values, so the
 * same game code works in both kinds of update. Running times are kept as doubles and narrowed to
 * float only on return.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/TimeControl.h"

namespace engine
{

namespace detail
{
TimeState g_time;
}

using detail::g_time;

float Time::deltaTime()
{
    return g_time.inFixedStep ? g_time.fixedDeltaTime : g_time.deltaTime;
}

float Time::unscaledDeltaTime()
{
    // Undoes the scaling of a fixed step: 0.02 s at timeScale 0.5 stands for 0.04 s unscaled. A
    // scale of 0 would divide by zero, so the step is then returned as it is.
    if (g_time.inFixedStep)
        return g_time.timeScale > 0.0f ? g_time.fixedDeltaTime / g_time.timeScale : g_time.fixedDeltaTime;
    return g_time.unscaledDeltaTime;
}

float Time::time()
{
    return static_cast<float>(timeAsDouble());
}

double Time::timeAsDouble()
{
    return g_time.inFixedStep ? g_time.fixedTime : g_time.time;
}

float Time::timeSinceLevelLoad()
{
    return static_cast<float>(timeSinceLevelLoadAsDouble());
}

double Time::timeSinceLevelLoadAsDouble()
{
    // Fixed steps lag the frame's time, so one early in the frame after a load may read a
    // moment before it.
    return std::max(0.0, timeAsDouble() - g_time.levelLoadTime);
}

float Time::unscaledTime()
{
    return static_cast<float>(g_time.unscaledTime);
}

double Time::unscaledTimeAsDouble()
{
    return g_time.unscaledTime;
}

float Time::fixedTime()
{
    return static_cast<float>(g_time.fixedTime);
}

float Time::fixedDeltaTime()
{
    return g_time.fixedDeltaTime;
}

void Time::SetFixedDeltaTime(float value)
{
    // Zero and negative steps are raised to 0.0001 s.
    g_time.fixedDeltaTime = std::max(value, 0.0001f);
}

float Time::timeScale()
{
    return g_time.timeScale;
}

void Time::SetTimeScale(float value)
{
    // NaN and infinities fall back to normal speed, 1.
    g_time.timeScale = std::isfinite(value) ? std::max(value, 0.0f) : 1.0f;
}

float Time::maximumDeltaTime()
{
    return g_time.maximumDeltaTime;
}

void Time::SetMaximumDeltaTime(float value)
{
    // Raised to one fixed step when smaller: 0.01 with a step of 0.02 stores 0.02.
    g_time.maximumDeltaTime = std::max(value, g_time.fixedDeltaTime);
}

int Time::frameCount()
{
    return g_time.frameCount;
}

float Time::realtimeSinceStartup()
{
    return static_cast<float>(realtimeSinceStartupAsDouble());
}

double Time::realtimeSinceStartupAsDouble()
{
    const double now = Clock::MonotonicSeconds();
    // Without an earlier MarkStartup, the first read becomes the origin and returns 0.
    if (!g_time.hasStartup)
    {
        g_time.startupMonotonic = now;
        g_time.hasStartup = true;
    }
    return now - g_time.startupMonotonic;
}

bool Time::inFixedTimeStep()
{
    return g_time.inFixedStep;
}

void Time::MarkStartup()
{
    g_time.startupMonotonic = Clock::MonotonicSeconds();
    g_time.hasStartup = true;
}

void Time::ResetForTests()
{
    g_time = detail::TimeState{};
}

}
