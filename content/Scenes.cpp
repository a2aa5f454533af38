/*
 * Builds the boot scene and the game scene in code and registers them with the scene manager under
 * a name and a build index. The boot scene holds the preload manager, its modules and the loading
 * window. The game scene creates the root scope first, then the level, player, slingshot,
 * settlement and interface objects, wiring each to its partners by pointer and handing the
 * long-lived ones to the scope. The slingshot's numbers come from a resource, with the struct's
 * defaults used when it does not load. Partners are passed as they are made, so creation order
 * matters throughout.
 */
#include "content/Scenes.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/Boxes.h"
#include "content/DatabaseScene.h"
#include "content/SceneLifetimeScope.h"
#include "content/SlideVehicle.h"
#include "content/UILifetimeScope.h"
#include "economy/currencies/CurrencyManager.h"
#include "economy/currencies/TicketsFeatureConfig.h"
#include "economy/upgrades/SoftUpgradePrefsInt.h"
#include "economy/upgrades/UpgradesManager.h"
#include "engine/assets/JsonReader.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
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
#include "gameplay/input/InputManager.h"
#include "gameplay/input/OnScreenStick.h"
#include "gameplay/levels/LevelLoadingScreen.h"
#include "gameplay/levels/LevelOrderConfig.h"
#include "gameplay/levels/RemoteLevelOrderProvider.h"
#include "gameplay/levels/ResourceLevelsManager.h"
#include "gameplay/player/PlayerController.h"
#include "gameplay/slingshot/SlingshotController.h"
#include "gameplay/slingshot/SlingshotUpgradeInfo.h"
#include "level/files/LevelLayers.h"
#include "level/ropes/Rope.h"
#include "services/AudioClipAsset.h"
#include "services/HapticsPreloadModule.h"
#include "ui/root/GameScreens.h"
#include "ui/windows/TweenWindow.h"

namespace snowsling
{

namespace
{

constexpr std::string_view kLevelOrderConfigPath = "Levels/LevelOrderConfig";
constexpr std::string_view kSlingshotScenePath = "Slingshot/SlingshotScene";

/// One visual tier of the slingshot as the scene builds it.
struct SlingshotTierData
{
    // Used twice: as the name of the tier's scene object and as the tier's own Name.
    std::string name;
    float ropeWidth = 0.045f;
    engine::Color ropeColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color poleColor{1.0f, 1.0f, 1.0f, 1.0f};
};

void ReadAsset(const engine::JsonReader& reader, SlingshotTierData& tier)
{
    reader.Read("name", tier.name);
    reader.Read("ropeWidth", tier.ropeWidth);
    reader.Read("ropeColor", tier.ropeColor);
    reader.Read("poleColor", tier.poleColor);
}

/// The slingshot's editor values ("Slingshot/SlingshotScene"): its tuning, the poles' layout
/// (local to the slingshot, which the game manager moves to each level's slingshot point) and
/// the tiers. The tuning is documented in gameplay/slingshot/README.md.
struct SlingshotSceneData
{
    // The values written here are the ones in use when the resource does not load: a range of 1 by
    // 1, poles 2 apart and 1 high, a band with no slack, and no tiers.
    engine::Vector2 range{1.0f, 1.0f};
    float forceBase = 0.0f;
    float forceGrowthValue = 0.0f;
    float forceSubstepMultiplier = 0.0f;
    float forceSimpleMultiplier = 1.0f;
    float fm = 1000.0f;
    float minDamping = 10.0f;
    float maxDamping = 20.0f;
    float ropeWidthMultiplier = 1.5f;
    float poleSpacing = 2.0f;
    float poleHeight = 1.0f;
    float poleForward = 0.0f;
    float ropeSlack = 0.0f;
    float ropeStiffness = 350.0f;
    std::vector<SlingshotTierData> tiers;
};

void ReadAsset(const engine::JsonReader& reader, SlingshotSceneData& data)
{
    // The keys are the field names written out by hand. A field added to the struct also needs a
    // line here, or it keeps its default whatever the file says.
    reader.Read("range", data.range);
    reader.Read("forceBase", data.forceBase);
    reader.Read("forceGrowthValue", data.forceGrowthValue);
    reader.Read("forceSubstepMultiplier", data.forceSubstepMultiplier);
    reader.Read("forceSimpleMultiplier", data.forceSimpleMultiplier);
    reader.Read("fm", data.fm);
    reader.Read("minDamping", data.minDamping);
    reader.Read("maxDamping", data.maxDamping);
    reader.Read("ropeWidthMultiplier", data.ropeWidthMultiplier);
    reader.Read("poleSpacing", data.poleSpacing);
    reader.Read("poleHeight", data.poleHeight);
    reader.Read("poleForward", data.poleForward);
    reader.Read("ropeSlack", data.ropeSlack);
    reader.Read("ropeStiffness", data.ropeStiffness);
    // A list: its elements are tiers, for which the overload above names the keys.
    reader.Read("tiers", data.tiers);
}

template <typename TModule>
TModule& AddModule(engine::GameObject& manager, std::string name, LoadType phase, int order)
{
    // Every module gets a child object of its own under the manager, so its name shows in the
    // scene's hierarchy. The module type has to offer SetLoadType and SetOrder.
    engine::GameObject& object = engine::GameObject::Create(std::move(name), &manager.transform());
    TModule& module = object.AddComponent<TModule>();
    module.SetLoadType(phase);
    module.SetOrder(order);
    return module;
}

/// A pole: a thin box standing on its object's origin, drawn with `material`.
engine::Transform& AddPole(std::string name, engine::Transform& parent, const engine::Vector3& localPosition,
                           float height, std::shared_ptr<engine::Material> material)
{
    engine::GameObject& pole = engine::GameObject::Create(std::move(name), &parent);
    pole.transform().SetLocalPosition(localPosition);
    // The box is centred on the position it is given, so it is raised by half its height to stand
    // on the origin. With height 1 its centre is at y = 0.5 and it reaches from 0 to 1, which puts
    // its upper end level with the band's anchor.
    AddBox(pole, "Body", {0.12f, height, 0.12f}, {0.0f, height * 0.5f, 0.0f}, std::move(material));
    return pole.transform();
}

/// The slingshot: the seat at its origin, two anchor poles with the band (a rope) between their
/// tops, and the tier holder whose tiers carry the visible poles. The object is injected by the
/// root scope; everything else is set here, before it wakes.
SlingshotController& BuildSlingshot(engine::Scene& scene, SceneLifetimeScope& scope)
{
    std::shared_ptr<SlingshotSceneData> data =
        engine::Resources::Load<SlingshotSceneData>(kSlingshotScenePath);
    if (!data)
        data = std::make_shared<SlingshotSceneData>(); // the load logged why; the slingshot still works

    engine::GameObject& object = engine::GameObject::Create("Slingshot", scene);
    SlingshotController& slingshot = object.AddComponent<SlingshotController>();
    // The tuning is copied value by value, so the loaded data is no longer needed once this
    // function returns.
    slingshot._range = data->range;
    slingshot._forceBase = data->forceBase;
    slingshot._forceGrowthValue = data->forceGrowthValue;
    slingshot._forceSubstepMultiplier = data->forceSubstepMultiplier;
    slingshot._forceSimpleMultiplier = data->forceSimpleMultiplier;
    slingshot._fm = data->fm;
    slingshot._minDamping = data->minDamping;
    slingshot._maxDamping = data->maxDamping;
    slingshot._ropeWidthMultiplier = data->ropeWidthMultiplier;

    engine::Transform& root = object.transform();
    // The seat keeps its default local place, which is the slingshot's own origin, midway between
    // the poles when poleForward is 0.
    engine::GameObject& seat = engine::GameObject::Create("PlayerPosition", &root);
    slingshot.SetPlayerPosition(&seat.transform());

    // Pole places are measured from the slingshot. With a spacing of 2, a height of 1 and no
    // forward offset, the poles stand at x = -1 and x = 1, and the band's ends hang at (-1, 1, 0)
    // and (1, 1, 0).
    const float half = data->poleSpacing * 0.5f;
    const float top = data->poleHeight;
    const engine::Vector3 left(-half, 0.0f, data->poleForward);
    const engine::Vector3 right(half, 0.0f, data->poleForward);
    // The anchors the band hangs from; the visible poles are each tier's.
    engine::GameObject& leftFake = engine::GameObject::Create("PoleLeftFake", &root);
    leftFake.transform().SetLocalPosition(left);
    engine::GameObject& rightFake = engine::GameObject::Create("PoleRightFake", &root);
    rightFake.transform().SetLocalPosition(right);
    // The band's end is a child of the pole anchor, so moving or turning the anchor carries the
    // end with it.
    engine::GameObject& leftTop = engine::GameObject::Create("Top", &leftFake.transform());
    leftTop.transform().SetLocalPosition({0.0f, top, 0.0f});
    engine::GameObject& rightTop = engine::GameObject::Create("Top", &rightFake.transform());
    rightTop.transform().SetLocalPosition({0.0f, top, 0.0f});

    engine::GameObject& bandObject = engine::GameObject::Create("Band", &root);
    Rope& band = bandObject.AddComponent<Rope>();
    // The spacing is the straight distance between the two tops, so slack is the length beyond it:
    // a spacing of 2 with a slack of 0.1 gives a rope of 2.1, and no slack gives one that just
    // spans the gap.
    band._ropeLength = data->poleSpacing + data->ropeSlack;
    band._stiffness = data->ropeStiffness;
    band.SetStartPoint(&leftTop.transform(), true);
    band.SetEndPoint(&rightTop.transform(), true);
    slingshot.SetRope(&band);

    engine::GameObject& holder = engine::GameObject::Create("Upgrades", &root);
    slingshot._upgradesHolder = engine::Ref<engine::Transform>(&holder.transform());
    // These remember the visible poles of the first tier in the list. With no tiers they stay
    // null, and SetPoles below is passed null for that pair.
    engine::Transform* firstLeft = nullptr;
    engine::Transform* firstRight = nullptr;
    for (const SlingshotTierData& tierData : data->tiers)
    {
        // Neither the holder nor the tier object is moved from its default place, so left and
        // right, measured from the slingshot, are right here too, and each tier's poles stand
        // exactly where the anchors are.
        engine::GameObject& tierObject = engine::GameObject::Create(tierData.name, &holder.transform());
        auto& tier = tierObject.AddComponent<SlingshotUpgradeInfo>();
        tier.Name = tierData.name;
        tier.RopeWidth = tierData.ropeWidth;
        tier.RopeMaterial = ColouredMaterial(tierData.ropeColor);
        // One material for both poles of the tier, so a change of its colour shows on the two
        // together; other tiers have their own.
        auto poleMaterial = ColouredMaterial(tierData.poleColor);
        engine::Transform& tierLeft = AddPole("PoleLeft", tierObject.transform(), left, top, poleMaterial);
        engine::Transform& tierRight = AddPole("PoleRight", tierObject.transform(), right, top, poleMaterial);
        tier.LeftPole = engine::Ref<engine::Transform>(&tierLeft);
        tier.RightPole = engine::Ref<engine::Transform>(&tierRight);
        // True on the first pass alone, so the order of tiers in the resource decides which pair
        // is passed on.
        if (firstLeft == nullptr)
        {
            firstLeft = &tierLeft;
            firstRight = &tierRight;
        }
    }
    // The anchors go first and the visible pair second; all four are transforms, so the compiler
    // would not notice a swap.
    slingshot.SetPoles(&leftFake.transform(), &rightFake.transform(), firstLeft, firstRight);

    slingshot.SetTracks(UpgradesManager::Slingshot(), UpgradesManager::Sled());
    std::shared_ptr<Currency> tickets;
    // Tickets are optional: when no currency is found under this key, SetTickets is not called and
    // the slingshot is built without them.
    if (CurrencyManager::TryGet("_sledpass", tickets))
        slingshot.SetTickets(tickets);
    slingshot.SetSounds(engine::Resources::Load<AudioClipAsset>("Audio/SlingshotRelease"),
                        engine::Resources::Load<AudioClipAsset>("Audio/SlingshotNoPass"));
    // The looping source is made only when its clip loads; otherwise the slingshot gets no loop
    // source.
    if (auto stretch = engine::Resources::Load<AudioClipAsset>("Audio/SlingshotStretch"))
    {
        auto& loop = object.AddComponent<engine::AudioSource>();
        loop.SetClip(stretch->AudioClip());
        loop.SetLoop(true);
        // The loop starts on waking but at zero volume, so it plays unheard and only the volume
        // has to change for it to be heard.
        loop.SetVolume(0.0f);
        loop.SetPlayOnAwake(true);
        slingshot.SetLoopSource(&loop);
    }

    // Done last, when the slingshot and its optional audio source are both on the object.
    scope.AutoInject(object);
    return slingshot;
}

void BuildBootScene(engine::Scene& scene)
{
    engine::GameObject& managerObject = engine::GameObject::Create("PreloadManager", scene);
    // The window rides along with the manager into the game scene, where the swap hides it.
    engine::GameObject& window = engine::GameObject::Create("LoadingWindow", &managerObject.transform());
    // Created before the manager component because the manager is given a pointer to it below.
    TweenWindow& loadingWindow = window.AddComponent<TweenWindow>();

    // The database comes first: nothing in the game scene may start before remote configuration
    // is applied; haptics read one of its switches.
    AddModule<QNDatabasePreloadModule>(managerObject, "QNDatabasePreloadModule", LoadType::Preload, 0);
    // The steps of ten leave room to place a module between two others without renumbering them.
    AddModule<HapticsPreloadModule>(managerObject, "HapticsPreloadModule", LoadType::Preload, 10);
    AddModule<SkinPreloadModule>(managerObject, "SkinPreloadModule", LoadType::Preload, 20);
    AddModule<SledPreloadModule>(managerObject, "SledPreloadModule", LoadType::Preload, 30);
    // Belongs to the other phase, which has its own count: the 0 here does not compete with the
    // database module's 0.
    AddModule<LevelPreloadModule>(managerObject, "LevelPreloadModule", LoadType::Postload, 0);

    // Added after the modules, so they already sit under this object when the manager component
    // joins it.
    managerObject.AddComponent<PreloadManager>().SetLoadingWindow(&loadingWindow);
}

void BuildGameScene(engine::Scene& scene)
{
    // The scope comes first so that it wakes, builds and injects before the components it
    // registers run their own set-up.
    engine::GameObject& scopeObject = engine::GameObject::Create("SceneLifetimeScope", scene);
    // The scope stays empty until the setters below fill it. When a component is added to this
    // scene for the scope to register, its setter has to be called here too, or the scope logs an
    // error and leaves it out.
    SceneLifetimeScope& scope = scopeObject.AddComponent<SceneLifetimeScope>();

    engine::GameObject& pools = engine::GameObject::Create("PoolSystem", scene);
    engine::GameObject& holder = engine::GameObject::Create("Pooled", &pools.transform());
    PoolSystem& poolSystem = pools.AddComponent<PoolSystem>();
    // Objects the pool system parks by default go under "Pooled", which keeps them apart from the
    // rest of the scene's hierarchy.
    poolSystem.SetDefaultParent(&holder.transform());
    scope.SetPoolSystem(&poolSystem);

    engine::GameObject& orderObject = engine::GameObject::Create("LevelOrderProvider", scene);
    RemoteLevelOrderProvider& levelOrder = orderObject.AddComponent<RemoteLevelOrderProvider>();
    // The loaded pointer is passed on unchecked, so the provider receives null when the resource
    // does not load.
    levelOrder.SetLevelOrderConfig(engine::Resources::Load<LevelOrderConfig>(kLevelOrderConfigPath));
    scope.SetLevelOrderProvider(&levelOrder);

    // Levels are built under the manager; the curtain is its child, drawn over them while they load.
    engine::GameObject& levelsObject = engine::GameObject::Create("LevelsManager", scene);
    ResourceLevelsManager& levels = levelsObject.AddComponent<ResourceLevelsManager>();
    // The same provider goes to the manager here and to the scope above, so both work from one
    // level order.
    levels.SetLevelOrderProvider(&levelOrder);
    engine::GameObject& curtainObject =
        engine::GameObject::Create("LevelLoadingScreen", &levelsObject.transform());
    auto& curtainRenderer = curtainObject.AddComponent<engine::MeshRenderer>();
    auto curtainMaterial = std::make_shared<engine::Material>("Unlit");
    // The curtain starts as opaque white, with an alpha of 1.
    curtainMaterial->SetColor("_BaseColor", engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    curtainRenderer.SetSharedMaterial(curtainMaterial);
    LevelLoadingScreen& curtain = curtainObject.AddComponent<LevelLoadingScreen>();
    // The renderer is added first because the screen is given a pointer to it.
    curtain.SetRenderers({&curtainRenderer});
    levels.SetLoadingScreen(&curtain);
    scope.SetLevelsManager(&levels);

    // The vehicle is the slide template's copy, built in place so it keeps the name "Player".
    engine::GameObject& playerObject = engine::GameObject::Create("Player", scene);
    // Fills the object just made instead of creating another. The template has to be registered by
    // then, which RegisterGameScene sees to before it registers this scene.
    engine::Templates::Get(SlideVehicle::kTemplateName).Build(playerObject);
    // The result is dereferenced at once, so the slide template must carry a PlayerController.
    PlayerController& player = *playerObject.GetComponent<PlayerController>();
    scope.SetPlayerController(&player);
    // Needs the scope for injection, but not the player: the game manager below is what receives
    // both.
    SlingshotController& slingshot = BuildSlingshot(scene, scope);

    // The settlement's markers stand in the world: where the last run ended, the best distance
    // and the line across the slope there.
    engine::GameObject& settlementObject = engine::GameObject::Create("GameOverProcessor", scene);
    engine::GameObject& flag = engine::GameObject::Create("Flag", &settlementObject.transform());
    engine::GameObject& bestFlag = engine::GameObject::Create("BestScoreFlag", &settlementObject.transform());
    engine::GameObject& lineObject =
        engine::GameObject::Create("BestScoreLine", &settlementObject.transform());
    BestScoreLine& bestLine = lineObject.AddComponent<BestScoreLine>();
    // The line renderer sits on the same object as the component that drives it, and is added in
    // the same step.
    bestLine.SetLineRenderer(&lineObject.AddComponent<engine::LineRenderer>());
    bestLine.SetGroundMask(engine::LayerMask{LevelLayers::GroundMask});
    GameOverProcessor& settlement = settlementObject.AddComponent<GameOverProcessor>();
    // The two flags are plain objects with nothing but a place; the settlement gets their
    // transforms. The first is the last run's flag and the second the best one's, so their order
    // matters.
    settlement.SetFlags(&flag.transform(), &bestFlag.transform());
    settlement.SetBestScoreLineComponent(&bestLine);
    scope.AutoInject(settlementObject);

    // Made after the settlement, the player, the slingshot and the levels manager, because it
    // takes a pointer to each.
    engine::GameObject& gameManagerObject = engine::GameObject::Create("GameManager", scene);
    GameManager& gameManager = gameManagerObject.AddComponent<GameManager>();
    gameManager.SetGameOverProcessor(&settlement);
    gameManager.SetPlayerController(&player);
    gameManager.SetSlingshotController(&slingshot);
    gameManager.SetLevelsManager(&levels);
    scope.SetGameManager(&gameManager);

    engine::GameObject& inputObject = engine::GameObject::Create("InputManager", scene);
    // The new component is passed straight to the scope; nothing else in this function needs it.
    scope.SetInputManager(&inputObject.AddComponent<InputManager>());

    engine::GameObject& tickets = engine::GameObject::Create("TicketsFeatureConfig", scene);
    scope.SetTicketsFeatureConfig(&tickets.AddComponent<TicketsFeatureConfig>());

    // The interface's scope comes before the interface it injects; the popup manager is the
    // root scope's, so every scope of the scene can hand it out.
    engine::GameObject& ui = engine::GameObject::Create("UI", scene);
    UILifetimeScope& uiScope = ui.AddComponent<UILifetimeScope>();
    // The parent is named by type, not by pointer, so this scope has to find the scene's root
    // scope itself.
    uiScope.SetParentType<SceneLifetimeScope>();
    // Builds the interface under the scope's own object and returns the parts the scopes need: the
    // interface manager and the stick for this one, the popup manager for the root.
    const GameScreens::Built screens = GameScreens::Build(ui);
    uiScope.SetUIManager(screens.uiManager);
    uiScope.AutoInject(screens.stick->gameObject());
    scope.SetPopupManager(screens.popupManager);
}

}

void RegisterBootScene()
{
    // Only the function's address is stored, so nothing is built until the scene is loaded.
    engine::SceneManager::RegisterScene(std::string(kBootSceneName), kBootSceneBuildIndex, &BuildBootScene);
}

void RegisterGameScene()
{
    // The template goes in first, so that it is there whenever the scene manager runs
    // BuildGameScene, which fetches it by name.
    SlideVehicle::Register();
    engine::SceneManager::RegisterScene(std::string(kGameSceneName), kGameSceneBuildIndex, &BuildGameScene);
}

void RegisterGameScenes()
{
    // The one call that makes the three scenes known; it registers them and loads none.
    RegisterBootScene();
    RegisterDatabaseScene();
    RegisterGameScene();
}

}
