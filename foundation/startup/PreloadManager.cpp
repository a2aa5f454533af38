/*
 * Runs start-up as a chain of detached coroutines that share one token tied to this object's
 * destruction. Start collects and sorts the modules, then RunPipeline awaits the preload phase and
 * launches the postload phase and the scene swap side by side, awaiting neither. Both phases walk
 * _modules across suspensions, so the list must not change once the pipeline runs. A failing
 * module ends its own phase only: after a failed preload phase the postload phase and the swap
 * still start.
 */
#include "foundation/startup/PreloadManager.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>

#include "engine/async/Async.h"
#include "engine/async/DestroyCancellation.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/Utf8.h"
#include "engine/core/text/Format.h"
#include "kit/YRBAnalytics.h"

namespace snowsling
{

namespace
{

std::string FormatLine(std::int64_t elapsedMs, std::string_view message)
{
    return engine::Format("[{0}ms] {1}: {2}", elapsedMs, "PreloadManager", message);
}

// The waits are built outside the coroutines on purpose: GCC 12 destroys a lambda that is a
// temporary of a co_await expression twice, which frees captured shared pointers early.
engine::AsyncAwaiter WaitUntilDone(const std::shared_ptr<engine::AsyncOperation>& operation,
                                   const engine::CancellationToken& token)
{
    // The predicate captures its own shared pointer, so the operation stays alive as long as the
    // predicate does, whatever the caller releases.
    return engine::Async::WaitUntil([operation] { return operation->isDone(); }, token);
}

// A module destroyed while it is awaited no longer holds the phase.
engine::AsyncAwaiter WaitUntilReady(const engine::Ref<PreloadModule>& module,
                                    const engine::CancellationToken& token)
{
    return engine::Async::WaitUntil(
        [module] {
            const PreloadModule* waited = module.TryGetAlive();
            return waited == nullptr || waited->IsReady();
        },
        token);
}

}

void PreloadManager::Log(std::string_view message) const
{
    engine::Debug::Log(FormatLine(_stopwatch.ElapsedMilliseconds(), message));
}

std::string PreloadManager::FailReason(std::string_view moduleName, std::string_view what)
{
    std::string text = engine::Format("Module {0} failed: {1}", moduleName, what);
    // Characters, not bytes: a message in another script would otherwise lose half its length.
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); ++at)
    {
        if (engine::Utf8::IsContinuation(text[at]))
            continue;
        // Reached only at the first byte of a character. With 100 already counted this is the
        // 101st, so the cut falls on a character boundary; a text of exactly 100 characters is
        // returned whole.
        if (characters == kMaxFailReasonLength)
        {
            text.resize(at);
            text += "...";
            return text;
        }
        ++characters;
    }
    return text;
}

void PreloadManager::Awake()
{
    // Started here rather than in Start, so the logged times include the modules' own wake work.
    _stopwatch.Start();
}

// The modules are collected and run from the first frame rather than at the wake: they are
// children, so they wake after this object, and their own wake work (asking for the database
// scene, calling the loaders) must have happened before their turn is tested.
void PreloadManager::Start()
{
    _modules.clear();
    for (PreloadModule* module : gameObject().GetComponentsInChildren<PreloadModule>())
        _modules.emplace_back(module);
    // RawPointer needs no alive test here because the handles were filled just above. Orders 10,
    // 0, 10 become 0, 10, 10, with the two tens as collected.
    std::stable_sort(_modules.begin(), _modules.end(),
                     [](const engine::Ref<PreloadModule>& a, const engine::Ref<PreloadModule>& b) {
                         return a.RawPointer()->Order() < b.RawPointer()->Order();
                     });
    RunPipeline(engine::GetCancellationTokenOnDestroy(*this)).Forget();
}

engine::Task<> PreloadManager::RunPipeline(engine::CancellationToken token)
{
    co_await RunPhase(LoadType::Preload, token);
    Log("Preload phase finished");
    // Since neither task is awaited, a postload module that never gets ready holds back only the
    // modules after it, not the scene swap.
    RunPhase(LoadType::Postload, token).Forget();
    SwapScenes(token).Forget();
}

engine::Task<> PreloadManager::RunPhase(LoadType phase, engine::CancellationToken token)
{
    for (const engine::Ref<PreloadModule>& handle : _modules)
    {
        // Looked up at the module's turn, since it may have been destroyed during an earlier
        // module's wait.
        PreloadModule* module = handle.TryGetAlive();
        if (module == nullptr || module->GetLoadType() != phase)
            continue;
        std::optional<std::string> failure;
        try
        {
            module->PreloadExplicit();
        }
        catch (const std::exception& e)
        {
            // Copied into a string because the text of what() need not outlive the handler.
            failure = e.what();
        }
        catch (...)
        {
            failure = "unknown exception";
        }
        if (failure)
        {
            ReportFailure(*module, *failure);
            co_return;
        }
        // Modules run strictly one after another: the next PreloadExplicit waits for this one's
        // readiness. The handle is passed, not the pointer, because the module may die meanwhile.
        co_await WaitUntilReady(handle, token);
    }
}

engine::Task<> PreloadManager::SwapScenes(engine::CancellationToken token)
{
    std::shared_ptr<engine::AsyncOperation> load =
        engine::SceneManager::LoadSceneAsync(kGameSceneBuildIndex, engine::LoadSceneMode::Additive);
    if (load == nullptr)
    {
        engine::Debug::LogError(FormatLine(_stopwatch.ElapsedMilliseconds(),
                                           "No game scene to load; start-up stops in the boot scene"));
        co_return;
    }
    co_await WaitUntilDone(load, token);
    engine::Scene* game = load->scene();
    if (game == nullptr)
    {
        engine::Debug::LogError(
            FormatLine(_stopwatch.ElapsedMilliseconds(), "The game scene failed to load"));
        co_return;
    }
    engine::SceneManager::SetActiveScene(*game);
    // Must come before the unload below. Left in the boot scene, this object would be destroyed
    // with it, which cancels the token before the loading window is hidden. The whole root
    // hierarchy moves, modules included.
    engine::SceneManager::MoveGameObjectToScene(transform().root().gameObject(), *game);
    Log("Game scene active");

    engine::Scene* boot = engine::SceneManager::GetSceneByBuildIndex(kBootSceneBuildIndex);
    // The second test keeps the scene just loaded from being unloaded.
    if (boot != nullptr && boot != game)
    {
        std::shared_ptr<engine::AsyncOperation> unload = engine::SceneManager::UnloadSceneAsync(*boot);
        if (unload != nullptr)
            co_await WaitUntilDone(unload, token);
        Log("Boot scene unloaded");
    }
    if (ILoadingWindow* window = _loadingWindow.TryGetAlive())
        window->SetActive(false);
}

void PreloadManager::ReportFailure(const PreloadModule& module, std::string_view what)
{
    const std::string reason = FailReason(module.ModuleName(), what);
    engine::Debug::LogError(FormatLine(_stopwatch.ElapsedMilliseconds(), reason));
    kit::ValueMap params;
    // Whole seconds, rounded down: 2750 ms is sent as 2.
    params.Set("seconds", static_cast<std::int64_t>(_stopwatch.ElapsedMilliseconds() / 1000));
    params.Set("failReason", reason);
    kit::YRBAnalytics::LogEvent("loadingFailed", params);
}

}
