#pragma once

#include <cstdint>

namespace snowsling
{

/// A stopwatch on the engine's monotonic clock (engine::Clock::MonotonicSeconds). Created
/// stopped at zero; Start on a running stopwatch and Stop on a stopped one do nothing, and the
/// time elapsed before a Stop is kept.
class StartupStopwatch
{
public:
    void Start();
    void Stop();
    bool IsRunning() const { return _running; }
    double ElapsedSeconds() const;
    /// Whole milliseconds, rounded down.
    std::int64_t ElapsedMilliseconds() const;

private:
    double _startedAt = 0.0;
    double _banked = 0.0;
    bool _running = false;
};

/// The start-up timing probe: from before the splash screen until the game manager wakes.
/// Each stage hook logs "[StartupTimer] <label>: <whole ms> ms" on GlobalTimer; the first and
/// the last report the start and the end of loading to analytics. Game thread only; reset by
/// engine::ResetAllStatics.
struct StartupDiagnostics
{
    /// Created (stopped) at the first use of the class; BeforeSplashScreen starts it.
    static StartupStopwatch& GlobalTimer();

    /// Starts GlobalTimer, logs "01. BeforeSplashScreen", sends "loadingStarted" (no parameters).
    static void BeforeSplashScreen();
    /// Logs the stage reached once the engine runtime is set up.
    static void BeforeSceneLoad();
    /// Logs the stage reached once the boot scene's objects are awake.
    static void AfterSceneLoad();
    /// Stops GlobalTimer and sends "loadingCompleted" {"seconds": whole seconds}. Only the first
    /// call reports: the game manager wakes again after a scene reload, and that is not a load.
    static void MeasureInit();

    static void ResetForTests();
};

}
