/*
 * Times start-up with one stopwatch and reports its stages to the log and to analytics. The
 * stopwatch and the sent flag share a State made at first use, so the hooks need no set-up call.
 * BeforeSplashScreen has to come first for the logged times to mean anything, as the timer reads 0
 * until started.
 */
#include "foundation/StartupDiagnostics.h"

#include <cmath>
#include <memory>
#include <string_view>

#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Statics.h"
#include "kit/YRBAnalytics.h"

namespace snowsling
{

namespace
{

// Two clock readings subtracted in binary can land a hair below a whole millisecond
// (75.1 - 0.1); a nanosecond of tolerance keeps such spans on the value they stand for.
constexpr double kRoundingToleranceMs = 1e-6;

struct State
{
    StartupStopwatch globalTimer;
    bool completedSent = false;
};

std::unique_ptr<State> g_state;

State& GetState()
{
    if (!g_state)
    {
        // Runs with each new State, so also at the first use after a reset.
        engine::RegisterStaticReset(&StartupDiagnostics::ResetForTests);
        g_state = std::make_unique<State>();
    }
    return *g_state;
}

void LogStage(std::string_view label)
{
    engine::Debug::Log(
        engine::Format("[StartupTimer] {0}: {1} ms", label, GetState().globalTimer.ElapsedMilliseconds()));
}

}

void StartupStopwatch::Start()
{
    if (_running)
        return;
    _startedAt = engine::Clock::MonotonicSeconds();
    _running = true;
}

void StartupStopwatch::Stop()
{
    if (!_running)
        return;
    // Adds to earlier runs: 2 s, a pause, then 3 s gives 5 s.
    _banked += engine::Clock::MonotonicSeconds() - _startedAt;
    _running = false;
}

double StartupStopwatch::ElapsedSeconds() const
{
    return _running ? _banked + (engine::Clock::MonotonicSeconds() - _startedAt) : _banked;
}

std::int64_t StartupStopwatch::ElapsedMilliseconds() const
{
    // A span computed as 74999.9999999999 ms gives 75000, not 74999.
    return static_cast<std::int64_t>(std::floor(ElapsedSeconds() * 1000.0 + kRoundingToleranceMs));
}

StartupStopwatch& StartupDiagnostics::GlobalTimer()
{
    return GetState().globalTimer;
}

void StartupDiagnostics::BeforeSplashScreen()
{
    GetState().globalTimer.Start();
    LogStage("01. BeforeSplashScreen");
    kit::YRBAnalytics::LogEvent("loadingStarted", kit::ValueMap{});
}

void StartupDiagnostics::BeforeSceneLoad()
{
    LogStage("02. BeforeSceneLoad (engine runtime initialised)");
}

void StartupDiagnostics::AfterSceneLoad()
{
    LogStage("03. AfterSceneLoad (boot scene objects awake)");
}

void StartupDiagnostics::MeasureInit()
{
    State& state = GetState();
    state.globalTimer.Stop();
    if (state.completedSent)
        return;
    state.completedSent = true;
    kit::ValueMap params;
    // Integer division drops the remainder: 5999 ms is sent as 5.
    params.Set("seconds", state.globalTimer.ElapsedMilliseconds() / 1000);
    kit::YRBAnalytics::LogEvent("loadingCompleted", params);
}

void StartupDiagnostics::ResetForTests()
{
    // References obtained from GlobalTimer dangle after this. The next use starts again from zero,
    // and MeasureInit can report once more.
    g_state.reset();
}

}
