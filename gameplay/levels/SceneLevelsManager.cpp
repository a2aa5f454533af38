/*
 * Brings levels in and out of the world as additive scenes, through the two steps the base manager
 * awaits. A load announces itself, waits for the scene operation, activates the scene and returns
 * the controller found in its scope; each other way out returns null, which the base treats as no
 * level in play. The base awaits the unload of the old level before it asks for the next, so both
 * steps finish only after their scene operation has.
 */
#include "gameplay/levels/SceneLevelsManager.h"

#include <memory>
#include <string>

#include "engine/async/Async.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/di/IObjectResolver.h"
#include "gameplay/levels/LevelController.h"
#include "gameplay/levels/LevelLifetimeScope.h"
#include "gameplay/levels/RemoteLevelOrderProvider.h"

namespace snowsling
{
namespace
{

// Built outside the co_await expression: GCC 12 destroys a capturing lambda temporary written
// inside one twice.
engine::AsyncAwaiter WaitFor(std::shared_ptr<engine::AsyncOperation> operation,
                             engine::CancellationToken token)
{
    // The lambda holds its own share of the operation, so it stays alive for as long as it is
    // polled.
    return engine::Async::WaitUntil([operation] { return operation->isDone(); }, std::move(token));
}

// The first root with a scope decides: if its container is null or has no controller, later roots
// are not tried.
LevelController* FindLevelController(engine::Scene& scene)
{
    for (engine::GameObject* root : scene.GetRootGameObjects())
    {
        if (auto* scope = root->GetComponent<LevelLifetimeScope>())
        {
            engine::IObjectResolver* container = scope->Container();
            return container != nullptr ? container->TryResolve<LevelController>() : nullptr;
        }
    }
    return nullptr;
}

}

engine::Task<LevelController*> SceneLevelsManager::LoadLevelAsync(int index, int actualIndex)
{
    BeginLoading(index, actualIndex);
    const engine::CancellationToken token = LifetimeToken();
    RemoteLevelOrderProvider* provider = LevelOrderProvider();
    // Without a provider, or for a position outside the order, the name is empty and still goes to
    // the scene manager.
    const std::string name = provider != nullptr ? provider->GetLevelName(actualIndex) : std::string();
    // An unknown name is logged by the scene manager.
    const std::shared_ptr<engine::AsyncOperation> load =
        engine::SceneManager::LoadSceneAsync(name, engine::LoadSceneMode::Additive);
    if (!load)
        co_return nullptr;
    co_await WaitFor(load, token);
    engine::Scene* scene = load->scene();
    if (scene == nullptr)
        co_return nullptr;
    if (!IsAlive())
    {
        // The manager went while the scene loaded: the scene must not stay behind.
        engine::SceneManager::UnloadSceneAsync(*scene);
        co_return nullptr;
    }
    engine::SceneManager::SetActiveScene(*scene);
    if (LevelController* controller = FindLevelController(*scene))
        co_return controller;
    // Not a level: it is not kept in the world, where nothing would ever unload it.
    engine::Debug::LogError("[LevelsManager] The level scene \"" + name +
                            "\" has no LevelLifetimeScope with a level controller");
    // Waiting here keeps a queued load from starting while this scene is still going away.
    if (const std::shared_ptr<engine::AsyncOperation> unload = engine::SceneManager::UnloadSceneAsync(*scene))
        co_await WaitFor(unload, token);
    co_return nullptr;
}

engine::Task<> SceneLevelsManager::UnloadLevelAsync(LevelController& level)
{
    // The scene is reached through the controller's object, so no handle to it is stored between
    // load and unload.
    const std::shared_ptr<engine::AsyncOperation> unload =
        engine::SceneManager::UnloadSceneAsync(level.gameObject().scene());
    if (unload)
        co_await WaitFor(unload, LifetimeToken());
}

}
