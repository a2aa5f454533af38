#include "content/Scenes.h"

#include <string>
#include <utility>

#include "content/DatabaseScene.h"
#include "content/SceneLifetimeScope.h"
#include "content/UILifetimeScope.h"
#include "economy/currencies/TicketsFeatureConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "foundation/startup/LevelPreloadModule.h"
#include "foundation/startup/PreloadManager.h"
#include "foundation/startup/QNDatabasePreloadModule.h"
#include "foundation/startup/SkinPreloadModule.h"
#include "foundation/startup/SledPreloadModule.h"
#include "foundation/toolkit/PoolSystem.h"
#include "gameplay/flow/GameManager.h"
#include "services/HapticsPreloadModule.h"
#include "ui/TweenWindow.h"

namespace snowsling
{

namespace
{

template <typename TModule>
TModule& AddModule(engine::GameObject& manager, std::string name, LoadType phase, int order)
{
    engine::GameObject& object = engine::GameObject::Create(std::move(name), &manager.transform());
    TModule& module = object.AddComponent<TModule>();
    module.SetLoadType(phase);
    module.SetOrder(order);
    return module;
}

void BuildBootScene(engine::Scene& scene)
{
    engine::GameObject& managerObject = engine::GameObject::Create("PreloadManager", scene);
    // The window rides along with the manager into the game scene, where the swap hides it.
    engine::GameObject& window = engine::GameObject::Create("LoadingWindow", &managerObject.transform());
    TweenWindow& loadingWindow = window.AddComponent<TweenWindow>();

    // The database comes first: nothing in the game scene may start before remote configuration
    // is applied; haptics read one of its switches.
    AddModule<QNDatabasePreloadModule>(managerObject, "QNDatabasePreloadModule", LoadType::Preload, 0);
    AddModule<HapticsPreloadModule>(managerObject, "HapticsPreloadModule", LoadType::Preload, 10);
    AddModule<SkinPreloadModule>(managerObject, "SkinPreloadModule", LoadType::Preload, 20);
    AddModule<SledPreloadModule>(managerObject, "SledPreloadModule", LoadType::Preload, 30);
    AddModule<LevelPreloadModule>(managerObject, "LevelPreloadModule", LoadType::Postload, 0);

    managerObject.AddComponent<PreloadManager>().SetLoadingWindow(&loadingWindow);
}

void BuildGameScene(engine::Scene& scene)
{
    // The scope comes first so that it wakes, builds and injects before the components it
    // registers run their own set-up.
    engine::GameObject& scopeObject = engine::GameObject::Create("SceneLifetimeScope", scene);
    SceneLifetimeScope& scope = scopeObject.AddComponent<SceneLifetimeScope>();

    engine::GameObject& pools = engine::GameObject::Create("PoolSystem", scene);
    engine::GameObject& holder = engine::GameObject::Create("Pooled", &pools.transform());
    PoolSystem& poolSystem = pools.AddComponent<PoolSystem>();
    poolSystem.SetDefaultParent(&holder.transform());
    scope.SetPoolSystem(&poolSystem);

    engine::GameObject& gameManager = engine::GameObject::Create("GameManager", scene);
    scope.SetGameManager(&gameManager.AddComponent<GameManager>());

    engine::GameObject& tickets = engine::GameObject::Create("TicketsFeatureConfig", scene);
    scope.SetTicketsFeatureConfig(&tickets.AddComponent<TicketsFeatureConfig>());

    engine::GameObject& ui = engine::GameObject::Create("UI", scene);
    ui.AddComponent<UILifetimeScope>().SetParentType<SceneLifetimeScope>();
}

}

void RegisterBootScene()
{
    engine::SceneManager::RegisterScene(std::string(kBootSceneName), kBootSceneBuildIndex, &BuildBootScene);
}

void RegisterGameScene()
{
    engine::SceneManager::RegisterScene(std::string(kGameSceneName), kGameSceneBuildIndex, &BuildGameScene);
}

void RegisterGameScenes()
{
    RegisterBootScene();
    RegisterDatabaseScene();
    RegisterGameScene();
}

}
