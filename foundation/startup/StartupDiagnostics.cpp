/*
 * Times start-up with one process-wide stopwatch, which the stage hooks log and MeasureInit stops.
 * BeforeSplashScreen has to run first, since it is the hook that starts the clock; the later hooks
 * only read it.
 */
#include "foundation/startup/StartupDiagnostics.h"

#include <string_view>

#include "engine/core/Debug.h"
#include "engine/core/Statics.h"
#include "engine/core/text/Format.h"
#include "kit/YRBAnalytics.h"

namespace snowsling
{

namespace
{

struct State
{
    engine::Stopwatch globalTimer;
    bool completedSent = false;
};

engine::ProcessState<State> g_state;

State& GetState()
{
    return *g_state;
}

void LogStage(std::string_view label)
{
    engine::Debug::Log(
        engine::Format("[StartupTimer] {0}: {1} ms", label, GetState().globalTimer.ElapsedMilliseconds()));
}

}

engine::Stopwatch& StartupDiagnostics::GlobalTimer()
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
    // Stopped before the test below, so a repeated call also leaves the timer stopped, though it
    // sends nothing.
    state.globalTimer.Stop();
    if (state.completedSent)
        return;
    state.completedSent = true;
    kit::ValueMap params;
    // Integer division drops the rest: 4999 ms is sent as 4.
    params.Set("seconds", state.globalTimer.ElapsedMilliseconds() / 1000);
    kit::YRBAnalytics::LogEvent("loadingCompleted", params);
}

void StartupDiagnostics::ResetForTests()
{
    // Timer and sent flag go together, so the next MeasureInit reports again.
    g_state.ResetNow();
}

}
