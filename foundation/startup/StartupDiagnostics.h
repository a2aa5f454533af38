#pragma once

#include "engine/core/Stopwatch.h"

namespace snowsling
{

/// The start-up timing probe: from before the splash screen until the game manager wakes.
/// Each stage hook logs "[StartupTimer] <label>: <whole ms> ms" on GlobalTimer; the first and
/// the last report the start and the end of loading to analytics. Game thread only; reset by
/// engine::ResetAllStatics.
struct StartupDiagnostics
{
    /// Created (stopped) at the first use of the class; BeforeSplashScreen starts it.
    static engine::Stopwatch& GlobalTimer();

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
