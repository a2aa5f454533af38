#pragma once

#include <functional>
#include <string>

namespace engine
{

/// The moments at which the engine runs the game's load-time hooks, in this order.
enum class StartupStage
{
    BeforeSplashScreen,
    BeforeSceneLoad,
    AfterSceneLoad
};

/// The game's load-time hooks: libraries register functions for a stage, and the host runs
/// the stages once per process (Boot). Game thread only.
class StartupHooks
{
public:
    /// Adds `hook` to `stage`. Hooks run by ascending `order`, equal orders in registration
    /// order. A second registration of the same name in the same stage is ignored, so a
    /// library's register function may run twice. A hook added to a stage that has already
    /// run is kept but never runs.
    static void Register(StartupStage stage, std::string name, std::function<void()> hook, int order = 0);

    /// Runs the hooks of `stage`, each on its own: one that throws is logged and the next one
    /// runs. A stage runs once per process; running it again does nothing. Hooks registered
    /// for this stage while it runs do not run.
    static void Run(StartupStage stage);

    /// Whether Run(stage) has been called.
    static bool HasRun(StartupStage stage);

    /// The host's start-up: BeforeSplashScreen, BeforeSceneLoad, then loads the scene of
    /// `firstBuildIndex` at once (its objects built and woken, before any frame), then
    /// AfterSceneLoad. Outside the frame loop only. A build index with no registered scene
    /// logs an error and returns false without running AfterSceneLoad. Once a boot has loaded
    /// its scene, later calls log an error and return false without touching the scenes.
    static bool Boot(int firstBuildIndex = 0);

    /// Forgets every hook and which stages ran (run by ResetAllStatics).
    static void ResetForTests();
};

}
