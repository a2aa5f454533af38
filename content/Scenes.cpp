#include "content/Scenes.h"

#include <string>
#include <utility>

#include "content/DatabaseScene.h"
#include "content/SceneLifetimeScope.h"
#include "content/SlideVehicle.h"
#include "content/UILifetimeScope.h"
#include "economy/currencies/TicketsFeatureConfig.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/startup/LevelPreloadModule.h"
#include "foundation/startup/PreloadManager.h"
#include "foundation/startup/QNDatabasePreloadModule.h"
#include "foundation/startup/SkinPreloadModule.h"
#include "foundation/startup/SledPreloadModule.h"
#include "foundation/toolkit/PoolSystem.h"
#include "gameplay/flow/BestScoreLine.h"
#include "gameplay/flow/GameManager.h"
#include "gameplay/flow/GameOverProcessor.h"
#include "gameplay/levels/LevelLoadingScreen.h"
#include "gameplay/levels/LevelOrderConfig.h"
#include "gameplay/levels/RemoteLevelOrderProvider.h"
#include "gameplay/levels/ResourceLevelsManager.h"
#include "gameplay/player/PlayerController.h"
#include "gameplay/slingshot/SlingshotController.h"
#include "level/files/LevelLayers.h"
#include "services/HapticsPreloadModule.h"
#include "ui/windows/TweenWindow.h"

namespace snowsling
{

namespace
{

constexpr std::string_view kLevelOrderConfigPath = "Levels/LevelOrderConfig";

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

    engine::GameObject& orderObject = engine::GameObject::Create("LevelOrderProvider", scene);
    RemoteLevelOrderProvider& levelOrder = orderObject.AddComponent<RemoteLevelOrderProvider>();
    levelOrder.SetLevelOrderConfig(engine::Resources::Load<LevelOrderConfig>(kLevelOrderConfigPath));
    scope.SetLevelOrderProvider(&levelOrder);

    // Levels are built under the manager; the curtain is its child, drawn over them while they load.
    engine::GameObject& levelsObject = engine::GameObject::Create("LevelsManager", scene);
    ResourceLevelsManager& levels = levelsObject.AddComponent<ResourceLevelsManager>();
    levels.SetLevelOrderProvider(&levelOrder);
    engine::GameObject& curtainObject =
        engine::GameObject::Create("LevelLoadingScreen", &levelsObject.transform());
    auto& curtainRenderer = curtainObject.AddComponent<engine::MeshRenderer>();
    auto curtainMaterial = std::make_shared<engine::Material>("Unlit");
    curtainMaterial->SetColor("_BaseColor", engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    curtainRenderer.SetSharedMaterial(curtainMaterial);
    LevelLoadingScreen& curtain = curtainObject.AddComponent<LevelLoadingScreen>();
    curtain.SetRenderers({&curtainRenderer});
    levels.SetLoadingScreen(&curtain);
    scope.SetLevelsManager(&levels);

    // The vehicle is the slide template's copy, built in place so it keeps the name "Player".
    engine::GameObject& playerObject = engine::GameObject::Create("Player", scene);
    engine::Templates::Get(SlideVehicle::kTemplateName).Build(playerObject);
    PlayerController& player = *playerObject.GetComponent<PlayerController>();
    scope.SetPlayerController(&player);
    engine::GameObject& slingshotObject = engine::GameObject::Create("Slingshot", scene);
    SlingshotController& slingshot = slingshotObject.AddComponent<SlingshotController>();

    // The settlement's markers stand in the world: where the last run ended, the best distance
    // and the line across the slope there.
    engine::GameObject& settlementObject = engine::GameObject::Create("GameOverProcessor", scene);
    engine::GameObject& flag = engine::GameObject::Create("Flag", &settlementObject.transform());
    engine::GameObject& bestFlag = engine::GameObject::Create("BestScoreFlag", &settlementObject.transform());
    engine::GameObject& lineObject =
        engine::GameObject::Create("BestScoreLine", &settlementObject.transform());
    BestScoreLine& bestLine = lineObject.AddComponent<BestScoreLine>();
    bestLine.SetLineRenderer(&lineObject.AddComponent<engine::LineRenderer>());
    bestLine.SetGroundMask(engine::LayerMask{LevelLayers::GroundMask});
    GameOverProcessor& settlement = settlementObject.AddComponent<GameOverProcessor>();
    settlement.SetFlags(&flag.transform(), &bestFlag.transform());
    settlement.SetBestScoreLineComponent(&bestLine);
    scope.AutoInject(settlementObject);

    engine::GameObject& gameManagerObject = engine::GameObject::Create("GameManager", scene);
    GameManager& gameManager = gameManagerObject.AddComponent<GameManager>();
    gameManager.SetGameOverProcessor(&settlement);
    gameManager.SetPlayerController(&player);
    gameManager.SetSlingshotController(&slingshot);
    gameManager.SetLevelsManager(&levels);
    scope.SetGameManager(&gameManager);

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
    SlideVehicle::Register();
    engine::SceneManager::RegisterScene(std::string(kGameSceneName), kGameSceneBuildIndex, &BuildGameScene);
}

void RegisterGameScenes()
{
    RegisterBootScene();
    RegisterDatabaseScene();
    RegisterGameScene();
}

}
