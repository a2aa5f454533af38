/*
 * Keeps named functions for each start-up stage and runs a stage's functions at most once until
 * the state is reset. Boot drives the sequence: two stages, the first scene, then the last stage.
 * Registration and running share one process-wide state, so a hook must be registered before its
 * stage runs.
 */
#include "engine/core/StartupHooks.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <exception>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"

namespace engine
{

namespace
{

// Must equal the number of StartupStage values, since they index the array directly:
// AfterSceneLoad is 2, the last slot.
constexpr std::size_t kStageCount = 3;

struct Hook
{
    std::string name;
    std::function<void()> call;
    int order = 0;
};

struct StageState
{
    std::vector<Hook> hooks; // in registration order
    bool ran = false;
};

struct HooksState
{
    std::array<StageState, kStageCount> stages;
    bool booted = false;
};

ProcessState<HooksState> g_hooks{[](HooksState& hooks) {
    for (StageState& state : hooks.stages)
    {
        state.hooks.clear();
        state.ran = false;
    }
    hooks.booted = false;
}};

StageState& StageOf(StartupStage stage)
{
    return g_hooks->stages[static_cast<std::size_t>(stage)];
}

void RunHook(const Hook& hook)
{
    try
    {
        hook.call();
    }
    catch (const AssertionError&)
    {
        // Leaves Run at once: the remaining hooks are skipped, and the stage still counts as run.
        throw;
    }
    catch (const std::exception& e)
    {
        Debug::LogError("Load-time hook " + hook.name + " failed: " + e.what());
    }
    catch (...)
    {
        Debug::LogError("Load-time hook " + hook.name + " failed");
    }
}

}

void StartupHooks::Register(StartupStage stage, std::string name, std::function<void()> hook, int order)
{
    StageState& state = StageOf(stage);
    const bool known = std::any_of(state.hooks.begin(), state.hooks.end(),
                                   [&](const Hook& existing) { return existing.name == name; });
    // An empty function is dropped here because calling it would throw; its name stays free for a
    // later registration.
    if (known || !hook)
        return;
    state.hooks.push_back({std::move(name), std::move(hook), order});
}

void StartupHooks::Run(StartupStage stage)
{
    StageState& state = StageOf(stage);
    if (state.ran)
        return;
    // Set before the hooks run, so a hook that runs its own stage again returns at once instead of
    // recursing.
    state.ran = true;
    // A copy: hooks may register more hooks, which must not move the ones being run.
    std::vector<Hook> hooks = state.hooks;
    // Stability keeps ties in registration order: A(5), B(0), C(5) run as B, A, C.
    std::stable_sort(hooks.begin(), hooks.end(),
                     [](const Hook& a, const Hook& b) { return a.order < b.order; });
    for (const Hook& hook : hooks)
        RunHook(hook);
}

bool StartupHooks::HasRun(StartupStage stage)
{
    return StageOf(stage).ran;
}

bool StartupHooks::Boot(int firstBuildIndex)
{
    // A second boot would load the first scene again in single mode, throwing away the game
    // that the first one started.
    if (g_hooks->booted)
    {
        Debug::LogError("Boot: the game has already booted; the call is ignored");
        return false;
    }
    Run(StartupStage::BeforeSplashScreen);
    Run(StartupStage::BeforeSceneLoad);
    const auto name = SceneManager::SceneNameForBuildIndex(firstBuildIndex);
    if (!name)
    {
        Debug::LogError("Boot: no scene is registered at build index " + std::to_string(firstBuildIndex));
        return false;
    }
    if (SceneManager::LoadScene(*name) == nullptr)
        return false;
    // Set only once the scene has loaded, so a failed boot can be retried, though the two earlier
    // stages do not run again.
    g_hooks->booted = true;
    Run(StartupStage::AfterSceneLoad);
    return true;
}

void StartupHooks::ResetForTests()
{
    g_hooks.ResetNow();
}

}
