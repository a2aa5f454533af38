/*
 * Boots the whole game from its boot scene and checks what stands afterwards: database, container
 * services, first level, menu, and an orderly end. SetUp registers the hooks and scenes, then each
 * test calls StartupHooks::Boot and steps frames until the game scene is active; from then on
 * RootScope() leads to the container and the game's objects. Activation isn't the end of loading,
 * so tests step further frames before looking at levels or windows. The evidence comes from live
 * objects, the events held by KitRecorder, the fixture's captured log and the keys in
 * LocalStorage.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/SceneLifetimeScope.h"
#include "content/Scenes.h"
#include "content/UILifetimeScope.h"
#include "economy/currencies/ICollectTargetRegistry.h"
#include "economy/currencies/TicketsFeatureConfig.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/Statics.h"
#include "engine/core/Templates.h"
#include "engine/di/IObjectResolver.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiInspector.h"
#include "foundation/database/DatabaseController.h"
#include "foundation/services/IAttemptTracker.h"
#include "foundation/services/ILevelSessionTracker.h"
#include "foundation/services/ILevelsProgressionTracker.h"
#include "foundation/services/IPlayerProvider.h"
#include "foundation/services/ITimeProvider.h"
#include "foundation/services/PlaytimeService.h"
#include "foundation/services/SystemTimeProvider.h"
#include "foundation/services/TimeProviderCheatOffset.h"
#include "foundation/settings/Settings.h"
#include "foundation/startup/FoundationLoadTimeHooks.h"
#include "foundation/startup/PreloadManager.h"
#include "foundation/storage/LocalStorage.h"
#include "foundation/toolkit/PoolSystem.h"
#include "gameplay/flow/GameManager.h"
#include "gameplay/input/InputManager.h"
#include "gameplay/levels/ILevelProgressService.h"
#include "gameplay/levels/ILevelsManager.h"
#include "gameplay/levels/LevelController.h"
#include "gameplay/levels/LevelsManager.h"
#include "gameplay/player/PlayerController.h"
#include "kit/KitRecorder.h"
#include "level/LevelLoadTimeHooks.h"
#include "services/AudioClipAsset.h"
#include "services/AudioExtension.h"
#include "services/AudioManager.h"
#include "services/HapticFeedback.h"
#include "services/ServicesLoadTimeHooks.h"
#include "services/VFXService.h"
#include "tests/content/GameHooks.h"
#include "tests/support/game/GameTest.h"
#include "ui/root/ShadowScreen.h"
#include "ui/root/TransitionManager.h"
#include "ui/root/UIManager.h"
#include "ui/windows/PopupManager.h"
#include "ui/windows/TweenWindow.h"

namespace snowsling
{
namespace
{

class GameStartupTest : public tests::LoggedGameTest
{
protected:
    void SetUp() override
    {
        LoggedGameTest::SetUp();
        // Set after the base SetUp and before any boot: several tests count or search log lines,
        // and those would be missing with the log switched off.
        LocalStorage::SetBool(Settings::DEV_MODE_KEY, true); // keeps log output on
        tests::RegisterGameForBoot();
    }

    /// Runs frames until the game scene is active (at most `limit`); the frames it took.
    int FramesUntilGameSceneActive(int limit)
    {
        // Counting from 1 makes a scene that is active after the first frame return 1, so callers
        // can ask for a result above 0; running out of frames gives -1.
        for (int frame = 1; frame <= limit; ++frame)
        {
            Frames(1);
            const engine::Scene* active = engine::SceneManager::GetActiveScene();
            if (active != nullptr && active->name() == kGameSceneName)
                return frame;
        }
        return -1;
    }

    // Searches afresh on each call, so a test that restarts the game gets the new run's scope and
    // not a stale pointer. The result is null while no such scope exists, as before the game scene
    // has loaded.
    static SceneLifetimeScope* RootScope() { return engine::FindObjectOfType<SceneLifetimeScope>(); }
};

TEST_F(GameStartupTest, BootsThroughTheDatabaseToTheGameScene)
{
    ASSERT_TRUE(engine::StartupHooks::Boot(kBootSceneBuildIndex));
    // The start event is recorded within Boot, before any frame has run, while the completion must
    // still be absent; its later presence is therefore the work of the frames below.
    ASSERT_NE(kit::KitRecorder::Last("loadingStarted"), nullptr);
    EXPECT_EQ(kit::KitRecorder::Last("loadingCompleted"), nullptr);

    ASSERT_GT(FramesUntilGameSceneActive(30), 0);
    EXPECT_TRUE(DatabaseController::IsInitialized()) << "the game scene waits for the database";
    EXPECT_TRUE(HapticFeedback::IsInitialized());
    // The boot scene's unloading and the hiding of the loading window may still be under way when
    // the game scene becomes active, so a few more frames run before both are checked.
    Frames(3);

    EXPECT_EQ(engine::SceneManager::GetSceneByBuildIndex(kBootSceneBuildIndex), nullptr);
    PreloadManager* manager = engine::FindObjectOfType<PreloadManager>();
    ASSERT_NE(manager, nullptr) << "the manager outlives the boot scene";
    // The manager now belongs to the game scene, so it lives as long as that scene: unloading it
    // later destroys the manager too.
    EXPECT_EQ(&manager->gameObject().scene(), engine::SceneManager::GetActiveScene());
    // By its path: the game scene's interface has windows of its own.
    TweenWindow* window = engine::UiInspector::Find<TweenWindow>("PreloadManager/LoadingWindow");
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->IsShown());

    const kit::KitRecorder::Event* completed = kit::KitRecorder::Last("loadingCompleted");
    ASSERT_NE(completed, nullptr);
    // Only the presence of the duration is checked, since its value depends on the run.
    EXPECT_NE(completed->params.Find("seconds"), nullptr);
    EXPECT_EQ(kit::KitRecorder::Last("loadingFailed"), nullptr);

    std::vector<std::string> stages;
    for (const engine::LogMessage& entry : log->messages)
    {
        // The prefix is 15 characters long, so the three from index 15 are the stage number:
        // "[StartupTimer] 02. BeforeSceneLoad" gives "02.".
        if (entry.text.starts_with("[StartupTimer] "))
            stages.push_back(entry.text.substr(15, 3));
    }
    // Comparing the whole list also catches a stage logged twice or out of order, which searching
    // for each one would miss.
    EXPECT_EQ(stages, (std::vector<std::string>{"01.", "02.", "03."}));
}

TEST_F(GameStartupTest, TheRootScopeServesTheSceneAndItsServices)
{
    ASSERT_TRUE(engine::StartupHooks::Boot(kBootSceneBuildIndex));
    ASSERT_GT(FramesUntilGameSceneActive(30), 0);

    SceneLifetimeScope* scope = RootScope();
    ASSERT_NE(scope, nullptr);
    engine::IObjectResolver* container = scope->Container();
    ASSERT_NE(container, nullptr);

    // Casting the address and not the reference makes a provider of another type come out as null,
    // which the assertion reports, where a reference cast would throw.
    auto* timeProvider = dynamic_cast<SystemTimeProvider*>(&container->Resolve<ITimeProvider>());
    ASSERT_NE(timeProvider, nullptr);
    // Addresses are compared, because a second offset object with an equal value would pass
    // unnoticed until a cheat changed one and the clock read the other.
    EXPECT_EQ(&timeProvider->CheatOffset(), &container->Resolve<TimeProviderCheatOffset>())
        << "the time provider reads the registered offset";
    EXPECT_EQ(&container->Resolve<IPoolSystem>(), static_cast<IPoolSystem*>(scope->poolSystem()));
    EXPECT_NE(container->TryResolve<VFXService>(), nullptr);
    ASSERT_NE(scope->inputManager(), nullptr);
    EXPECT_EQ(container->TryResolve<InputManager>(), scope->inputManager());
    EXPECT_NE(scope->inputManager()->PointerPosition, nullptr) << "the player actions are bound";
    // The player controller answers as the player entity, so the provider the level progress
    // and the effects read is given the player.
    ASSERT_NE(scope->playerController(), nullptr);
    EXPECT_EQ(container->Resolve<IPlayerProvider>().Player(),
              static_cast<IPlayerEntity*>(scope->playerController()));
    EXPECT_NE(container->TryResolve<ICollectTargetRegistry>(), nullptr);
    ASSERT_NE(scope->ticketsFeatureConfig(), nullptr);
    EXPECT_EQ(container->TryResolve<TicketsFeatureConfig>(), scope->ticketsFeatureConfig());
    EXPECT_TRUE(scope->ticketsFeatureConfig()->IsActiveOnLevel(3)) << "the shipped feature starts at level 3";
    // Levels 3 and 2 pin both sides of the starting point, so a shift by one in either direction
    // fails.
    EXPECT_FALSE(scope->ticketsFeatureConfig()->IsActiveOnLevel(2));

    // The container drives the services' entry points: the play-time service, started by it,
    // saves when the application loses focus.
    Frames(1);
    // The key must be absent after an ordinary frame; otherwise its presence below would not prove
    // that losing focus caused the save.
    EXPECT_FALSE(LocalStorage::HasKey(PlaytimeService::PLAYTIME_KEY));
    engine::Application::NotifyFocus(false);
    EXPECT_TRUE(LocalStorage::HasKey(PlaytimeService::PLAYTIME_KEY));

    int previous = 0;
    // The registration numbers must rise strictly from above 0. Gaps are fine, as in 1, 2, 5, but
    // 1, 2, 2 fails at the third entry because 2 is not greater than 2.
    for (const SceneLifetimeScope::Entry& entry : SceneLifetimeScope::Registrations())
    {
        EXPECT_GT(entry.number, previous) << entry.registers;
        previous = entry.number;
    }
}

TEST_F(GameStartupTest, TheGameSceneLoadsTheFirstLevelAndStartsInTheMenu)
{
    ASSERT_TRUE(engine::StartupHooks::Boot(kBootSceneBuildIndex));
    ASSERT_GT(FramesUntilGameSceneActive(30), 0);
    // The level loads after its scene has become active, so these frames come before the levels
    // manager is asked for it.
    Frames(5);

    engine::IObjectResolver* container = RootScope()->Container();
    ASSERT_NE(container, nullptr);
    // TryResolve may return null and the cast keeps it null, so the one assertion covers both an
    // unregistered manager and one of another type.
    auto* levels = dynamic_cast<LevelsManager*>(container->TryResolve<ILevelsManager>());
    ASSERT_NE(levels, nullptr);
    // Both interfaces must lead to the same object, or progress would be tracked on a manager that
    // doesn't load the levels.
    EXPECT_EQ(container->TryResolve<ILevelsProgressionTracker>(),
              static_cast<ILevelsProgressionTracker*>(levels));
    ASSERT_NE(levels->CurrentLevel(), nullptr) << "the stored level 0 is the first of the order";
    EXPECT_EQ(levels->CurrentLevel()->Name, "Slope");
    EXPECT_EQ(levels->OverallLevelIndex(), 0);
    EXPECT_GT(levels->CurrentLevel()->FinishPosition(), 900.0f);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(LocalStorage::GetInt(LevelsManager::LEVEL_KEY, -1), 0);

    GameManager* gameManager = RootScope()->gameManager();
    ASSERT_NE(gameManager, nullptr);
    EXPECT_EQ(gameManager->State(), GameState::Menu) << "the level's load restarts the run in the menu";
    // The services that follow the level sequence are served once the levels manager is.
    EXPECT_NE(container->TryResolve<IAttemptTracker>(), nullptr);
    EXPECT_NE(container->TryResolve<ILevelSessionTracker>(), nullptr);
    ASSERT_NE(container->TryResolve<ILevelProgressService>(), nullptr);
    EXPECT_EQ(container->TryResolve<ILevelProgressService>()->ProgressPercentage(), 0);

    // The whole log since SetUp is scanned, the boot included. Warnings pass here; errors and
    // exceptions fail with their text.
    for (const engine::LogMessage& entry : log->messages)
        EXPECT_TRUE(entry.type != engine::LogType::Error && entry.type != engine::LogType::Exception)
            << entry.text;
}

// The interface as a player and the scripted player see it: the menu's window under the
// interface's canvas once the first level has loaded, the transition lifted, the popup layer
// idle; the interface root and the popup manager served by their scopes.
TEST_F(GameStartupTest, TheGameSceneShowsTheMenuInterfaceOnceTheLevelHasLoaded)
{
    ASSERT_TRUE(engine::StartupHooks::Boot(kBootSceneBuildIndex));
    ASSERT_GT(FramesUntilGameSceneActive(30), 0);
    // Far more frames than the other tests run, because the menu's appearance and the lifting of
    // the cover come after the level load and need time to finish.
    Frames(150);

    std::vector<std::string> shown;
    engine::GameObject* canvas = engine::UiInspector::Find("UI/Canvas");
    ASSERT_NE(canvas, nullptr);
    // Looks at the canvas's direct children only, and skips those that are inactive, so `shown`
    // holds the top-level windows now on display. The comparison with the single "MenuUI" then
    // fails for a second open window as well as for a missing menu.
    for (const auto& child : canvas->childObjects())
    {
        if (child->GetComponent<TweenWindow>() != nullptr && child->activeInHierarchy())
            shown.push_back(child->name());
    }
    EXPECT_EQ(shown, std::vector<std::string>{"MenuUI"});
    EXPECT_NE(engine::UiInspector::Find("UI/Canvas/MenuUI/ShopButton"), nullptr);
    EXPECT_FALSE(TransitionManager::IsCovered()) << "the first level load lifts the cover";
    EXPECT_NE(ShadowScreen::Instance(), nullptr);

    auto* popups = engine::UiInspector::Find<PopupManager>("UI/Canvas/PopupManager");
    ASSERT_NE(popups, nullptr);
    EXPECT_EQ(popups->CurrentPopup(), nullptr);
    EXPECT_EQ(RootScope()->Container()->TryResolve<PopupManager>(), popups);
    auto* uiScope = engine::FindObjectOfType<UILifetimeScope>();
    ASSERT_NE(uiScope, nullptr);
    ASSERT_NE(uiScope->Container(), nullptr);
    EXPECT_EQ(uiScope->Container()->TryResolve<UIManager>(),
              engine::UiInspector::Find<UIManager>("UI/Canvas"));

    // The click comes last because it moves the game out of the menu state that the checks above
    // describe.
    ASSERT_TRUE(engine::EventSystem::Click("UI/Canvas/MenuUI/ShopButton"));
    EXPECT_EQ(RootScope()->gameManager()->State(), GameState::Shop) << "the root was given the game manager";
}

TEST_F(GameStartupTest, UnloadingTheGameSceneDisposesTheRootScopeOnce)
{
    ASSERT_TRUE(engine::StartupHooks::Boot(kBootSceneBuildIndex));
    ASSERT_GT(FramesUntilGameSceneActive(30), 0);
    Frames(30);
    // Nothing may have saved the play time yet, or the key found after the unload would prove
    // nothing about disposal.
    ASSERT_FALSE(LocalStorage::HasKey(PlaytimeService::PLAYTIME_KEY));

    // The game scene holds the start-up manager (its postload phase still waiting for a
    // level) and the root scope; another scene keeps the game going without it.
    engine::Scene& next = engine::SceneManager::CreateScene("Next");
    // Made active before the unload, so the scene being removed is no longer the active one.
    engine::SceneManager::SetActiveScene(next);
    engine::Scene* game = engine::SceneManager::GetSceneByName(kGameSceneName);
    ASSERT_NE(game, nullptr);
    // A returned operation shows only that the unload was accepted; the frames after it carry it
    // out, and the lookup by name confirms that the scene is gone.
    ASSERT_NE(engine::SceneManager::UnloadSceneAsync(*game), nullptr);
    Frames(3);
    ASSERT_EQ(engine::SceneManager::GetSceneByName(kGameSceneName), nullptr);
    EXPECT_EQ(engine::FindObjectOfType<PreloadManager>(true), nullptr);
    EXPECT_TRUE(LocalStorage::HasKey(PlaytimeService::PLAYTIME_KEY)) << "play time is saved at dispose";

    // A reset afterwards (the end of a run) must not dispose the scope's services again.
    engine::ResetAllStatics();
    // Counts over the log of the unload and the reset together. The disposal line is matched whole
    // and the save line by its beginning, as more text may follow it. One disposal with its one
    // save gives 1 and 1; disposing again in the reset would make the first count 2.
    int disposed = 0;
    int saved = 0;
    for (const engine::LogMessage& entry : log->messages)
    {
        disposed += entry.text == "[PlaytimeService] Disposed and final data saved." ? 1 : 0;
        saved += entry.text.starts_with("[PlaytimeService] Data persisted to LocalStorage.") ? 1 : 0;
    }
    EXPECT_EQ(disposed, 1);
    EXPECT_EQ(saved, 1);
}

// Sounds, effects, a vibration and a volume ramp still running when everything process-wide is
// reset (as a host does between two runs) leave nothing behind that the next boot would touch.
TEST_F(GameStartupTest, ASecondRunInTheSameProcessBootsAfresh)
{
    ASSERT_TRUE(engine::StartupHooks::Boot(kBootSceneBuildIndex));
    ASSERT_GT(FramesUntilGameSceneActive(30), 0);
    Frames(3);
    // The test keeps its own hold on the clip, so the same object can be played again after the
    // restart.
    auto clip = engine::Resources::Load<AudioClipAsset>("Audio/Click");
    ASSERT_NE(AudioExtension::Play(clip.get()), nullptr);
    engine::Templates::Register("Spark", [](engine::GameObject& root) {
        auto& system = root.AddComponent<engine::ParticleSystem>();
        // Five particles burst at time 0 and live for 5 seconds, so they are still alive when the
        // reset comes a few frames later.
        system.main().startLifetime = 5.0f;
        system.emission().bursts = {{0.0f, 5}};
    });
    engine::GameObject& spark = engine::Instantiate(engine::Templates::Get("Spark"));
    spark.SetActive(false);
    auto& effects = RootScope()->Container()->Resolve<VFXService>();
    ASSERT_NE(effects.PlayAtPosition(*spark.GetComponent<engine::ParticleSystem>(), {}), nullptr);
    // The vibration of 3 seconds and the volume ramp of 5 also outlast the two frames below, so
    // each is cut off midway by the reset.
    HapticFeedback::Continuous().Play(3.0f);
    AudioManager::SetMasterVolume(1.0f, 5.0f);
    Frames(2);

    // Called by hand to do what happens between two tests while keeping the locals, above all
    // `clip`, alive across the reset. The framework's own TearDown at the end then pairs with this
    // second SetUp.
    TearDown();
    SetUp();
    ASSERT_TRUE(engine::StartupHooks::Boot(kBootSceneBuildIndex));
    ASSERT_NE(kit::KitRecorder::Last("loadingStarted"), nullptr);
    ASSERT_GT(FramesUntilGameSceneActive(30), 0);
    Frames(3);
    EXPECT_NE(kit::KitRecorder::Last("loadingCompleted"), nullptr);
    EXPECT_TRUE(HapticFeedback::IsInitialized());
    ASSERT_NE(RootScope(), nullptr);
    EXPECT_NE(RootScope()->Container(), nullptr);
    // A clip loaded in the first run must still play in the second, so it may not rely on audio
    // state that the reset has removed.
    EXPECT_NE(AudioExtension::Play(clip.get()), nullptr);
    Frames(2);
}

}
}
