/*
 * Drives the start-up pipeline frame by frame with fake modules and registered scenes. Boot loads
 * a scene holding a PreloadManager, a loading window and the modules a test adds; the manager runs
 * the preload phase by order, waiting for each module, and then the postload phase alongside the
 * swap to the game scene. Tests steer it by advancing frames and setting modules ready, and read
 * the result from the shared call list, the scenes, the log and the kit's recorded events. Further
 * tests check the concrete modules on their own and the timing hooks that run at engine start.
 */
#include "foundation/startup/PreloadManager.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/Transform.h"
#include "events/EventBus.h"
#include "events/LevelLoadingEndEvent.h"
#include "foundation/database/DatabaseController.h"
#include "foundation/settings/Settings.h"
#include "foundation/startup/FoundationLoadTimeHooks.h"
#include "foundation/startup/ILoadingWindow.h"
#include "foundation/startup/LevelPreloadModule.h"
#include "foundation/startup/QNDatabasePreloadModule.h"
#include "foundation/startup/SkinPreloadModule.h"
#include "foundation/startup/SledPreloadModule.h"
#include "foundation/startup/StartupDiagnostics.h"
#include "foundation/storage/LocalStorage.h"
#include "kit/KitRecorder.h"
#include "tests/support/foundation/TestDatabase.h"
#include "tests/support/game/GameTest.h"

namespace snowsling
{
namespace
{

using engine::LogType;

// Labels in the order the modules got their turn. It is global and outlives a test, so SetUp has
// to clear it.
std::vector<std::string> g_calls;

/// Records its turn; ready at its turn when told, or throws the given text there.
class FakeModule : public PreloadModule
{
public:
    FakeModule(std::string label, LoadType type, int order, bool readyAtTurn = false)
        : label(std::move(label)), _readyAtTurn(readyAtTurn)
    {
        SetLoadType(type);
        SetOrder(order);
    }

    // Unless told otherwise the module leaves itself not ready, which keeps the manager waiting at
    // it until the test calls SetIsReady(true).
    void PreloadExplicit() override
    {
        g_calls.push_back(label);
        SetIsReady(_readyAtTurn);
    }

    std::string label;

private:
    bool _readyAtTurn;
};

/// The loading screen as the pipeline sees it: shown until the pipeline asks otherwise.
class RecordingLoadingWindow : public engine::Behaviour, public ILoadingWindow
{
public:
    void SetActive(bool value) override { _shown = value; }
    bool IsShown() const { return _shown; }

private:
    bool _shown = true;
};

// Sets an order but no load type: the default places it in the preload phase, which the failure
// test counts on when it expects the throw to cut off a later preload module.
class ThrowingModule : public PreloadModule
{
public:
    explicit ThrowingModule(std::string what) : _what(std::move(what)) { SetOrder(1); }
    void PreloadExplicit() override
    {
        g_calls.push_back("throwing");
        throw std::runtime_error(_what);
    }

private:
    std::string _what;
};

class StartupPipelineTest : public tests::LoggedGameTest
{
protected:
    void SetUp() override
    {
        LoggedGameTest::SetUp();
        g_calls.clear();
        // The callback runs when the scene is loaded, not here, so addModules has to be assigned
        // before Boot(). The window and the modules become children of the manager's object.
        engine::SceneManager::RegisterScene(
            "Boot", PreloadManager::kBootSceneBuildIndex, [this](engine::Scene&) {
                auto& root = engine::GameObject::Create("Preload");
                manager = &root.AddComponent<PreloadManager>();
                auto& window = engine::GameObject::Create("LoadingWindow", &root.transform())
                                   .AddComponent<RecordingLoadingWindow>();
                loadingWindow = &window;
                manager->SetLoadingWindow(&window);
                if (addModules)
                    addModules(root.transform());
            });
        engine::SceneManager::RegisterScene("Game", PreloadManager::kGameSceneBuildIndex,
                                            [](engine::Scene&) { engine::GameObject::Create("GameRoot"); });
    }

    template <typename T, typename... Args>
    static T& AddModule(engine::Transform& parent, Args&&... args)
    {
        return engine::GameObject::Create("Module", &parent).AddComponent<T>(std::forward<Args>(args)...);
    }

    // Finds a module among the live objects by its label. Tests dereference the result directly,
    // so the label must belong to a module that still exists.
    FakeModule* Module(const std::string& label) const
    {
        for (FakeModule* module : engine::FindObjectsOfType<FakeModule>())
        {
            if (module->label == label)
                return module;
        }
        return nullptr;
    }

    // A failed ASSERT leaves just this helper; the calling test goes on.
    void Boot() { ASSERT_NE(engine::SceneManager::LoadScene("Boot"), nullptr); }

    static bool GameSceneActive()
    {
        const engine::Scene* active = engine::SceneManager::GetActiveScene();
        return active != nullptr && active->name() == "Game";
    }

    std::function<void(engine::Transform&)> addModules;
    // References that can still be asked after the object is destroyed: TryGet then gives null,
    // where a raw pointer would dangle.
    engine::Ref<PreloadManager> manager;
    engine::Ref<RecordingLoadingWindow> loadingWindow;
};

TEST_F(StartupPipelineTest, PreloadModulesRunInOrderEachWaitedForAndReadyOnesCostNoFrame)
{
    // Added out of order, so the manager has to sort. "after" has order 0 yet runs last, because
    // the phase counts before the order.
    addModules = [](engine::Transform& root) {
        AddModule<FakeModule>(root, "third", LoadType::Preload, 3);
        AddModule<FakeModule>(root, "after", LoadType::Postload, 0);
        AddModule<FakeModule>(root, "first", LoadType::Preload, 1);
        AddModule<FakeModule>(root, "second", LoadType::Preload, 2, true);
    };
    Boot();
    EXPECT_TRUE(g_calls.empty()) << "nothing runs before the first frame";

    Frames(4);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"first"})) << "a module not ready holds the next one back";

    // One frame carries the phase across two modules: "second" is ready at its turn, so "third"
    // starts in the same frame and holds the phase again.
    Module("first")->SetIsReady(true);
    Frames(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"first", "second", "third"}));

    Frames(3);
    EXPECT_EQ(g_calls.size(), 3u);
    EXPECT_EQ(engine::SceneManager::GetSceneByName("Game"), nullptr)
        << "the swap waits for the preload phase";

    Module("third")->SetIsReady(true);
    Frames(1);
    EXPECT_EQ(g_calls.back(), "after");
}

TEST_F(StartupPipelineTest, TheSwapRunsAlongsideTheHeldPostloadPhase)
{
    addModules = [](engine::Transform& root) {
        AddModule<FakeModule>(root, "slow", LoadType::Postload, 0);
        AddModule<FakeModule>(root, "late", LoadType::Postload, 1, true);
    };
    Boot();

    Frames(4);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"slow"}));
    ASSERT_TRUE(GameSceneActive());
    EXPECT_EQ(engine::SceneManager::GetSceneByBuildIndex(PreloadManager::kBootSceneBuildIndex), nullptr);
    ASSERT_NE(manager.TryGet(), nullptr) << "the manager outlives the boot scene";
    // The manager still has a postload module to wait for, so it has to move into the game scene
    // before the boot scene is unloaded.
    EXPECT_EQ(manager->gameObject().scene().name(), "Game");
    ASSERT_NE(loadingWindow.TryGet(), nullptr);
    EXPECT_FALSE(loadingWindow->IsShown());
    const bool logged =
        std::any_of(log->messages.begin(), log->messages.end(), [](const engine::LogMessage& m) {
            return m.text.starts_with("[") && m.text.ends_with("ms] PreloadManager: Game scene active");
        });
    EXPECT_TRUE(logged);

    Module("slow")->SetIsReady(true);
    Frames(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"slow", "late"}));
}

TEST_F(StartupPipelineTest, AThrowingModuleEndsItsPhaseWithOneFailureReport)
{
    const std::string what(150, 'x');
    addModules = [&what](engine::Transform& root) {
        AddModule<FakeModule>(root, "held", LoadType::Preload, 0);
        AddModule<ThrowingModule>(root, what);
        AddModule<FakeModule>(root, "skipped", LoadType::Preload, 2, true);
        AddModule<FakeModule>(root, "after", LoadType::Postload, 0, true);
    };
    Boot();
    Frames(1);
    clock.AdvanceSeconds(3.9);
    // In the one frame after this the phase resumes, the throwing module fails, "skipped" is
    // passed over and the postload phase starts.
    Module("held")->SetIsReady(true);
    Frames(1); // 3.933 s after the wake: seconds rounds down

    EXPECT_EQ(g_calls, (std::vector<std::string>{"held", "throwing", "after"}));
    // The prefix "Module ThrowingModule failed: " has 30 characters, so 70 of the 150 x remain
    // before the dots.
    const std::string reason = ("Module ThrowingModule failed: " + what).substr(0, 100) + "...";
    int failures = 0;
    for (const auto& event : kit::KitRecorder::Events())
        failures += event.name == "loadingFailed" ? 1 : 0;
    EXPECT_EQ(failures, 1);
    const auto* failed = kit::KitRecorder::Last("loadingFailed");
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->params, (kit::ValueMap{{"seconds", 3}, {"failReason", reason}}));

    Frames(3);
    EXPECT_TRUE(GameSceneActive()) << "start-up goes on after the failure";
}

TEST_F(StartupPipelineTest, ADestroyedModuleNoLongerHoldsItsPhase)
{
    addModules = [](engine::Transform& root) {
        AddModule<FakeModule>(root, "held", LoadType::Preload, 0);
        AddModule<FakeModule>(root, "next", LoadType::Preload, 1, true);
    };
    Boot();
    Frames(2);
    ASSERT_EQ(g_calls, (std::vector<std::string>{"held"}));

    // The module goes away without ever being ready. The manager must notice that what it waits
    // for is gone and move on, or start-up would hang here.
    engine::Object::Destroy(Module("held")->gameObject());
    Frames(4);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"held", "next"}));
    EXPECT_TRUE(GameSceneActive());
}

TEST_F(StartupPipelineTest, ADestroyedManagerStopsThePipeline)
{
    addModules = [](engine::Transform& root) {
        AddModule<FakeModule>(root, "held", LoadType::Preload, 0);
        AddModule<FakeModule>(root, "next", LoadType::Preload, 1, true);
    };
    Boot();
    Frames(2);
    // Destroys the component alone. The modules stay alive, so "held" can still be set ready
    // below, and nothing may react to it.
    engine::Object::Destroy(*manager);
    Frames(1);
    ASSERT_EQ(manager.TryGet(), nullptr);

    Module("held")->SetIsReady(true);
    Frames(4);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"held"}));
    EXPECT_EQ(engine::SceneManager::GetSceneByName("Game"), nullptr);
}

TEST_F(StartupPipelineTest, FailureTextsAreCutAfterOneHundredCharactersWithoutSplittingOne)
{
    const std::string prefix = "Module Probe failed: "; // 21 characters
    const std::string two = "\xC3\xA9"; // one character in two bytes
    const std::string three = "\xE2\x82\xAC"; // one character in three bytes
    std::string wide; // 79 characters in 237 bytes
    for (int i = 0; i < 79; ++i)
        wide += three;
    struct Case
    {
        std::string what;
        std::string expected;
    };
    // The limit counts characters, prefix included, not bytes. 21 + 79 is exactly 100 and stays
    // whole; 21 + 80 is 101 and is cut to 100 plus dots. After 78 letters the two-byte character
    // is the hundredth and is kept while "b" goes; after 77 the text has 102 bytes but 100
    // characters and is not cut.
    const std::vector<Case> cases{
        {std::string(79, 'a'), prefix + std::string(79, 'a')},
        {std::string(80, 'a'), prefix + std::string(79, 'a') + "..."},
        {std::string(129, 'a'), prefix + std::string(79, 'a') + "..."},
        {std::string(78, 'a') + two + "b", prefix + std::string(78, 'a') + two + "..."},
        {std::string(77, 'a') + two + "b", prefix + std::string(77, 'a') + two + "b"},
        {wide, prefix + wide},
        {wide + "b", prefix + wide + "..."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PreloadManager::FailReason("Probe", c.what), c.expected) << c.what.size();
}

TEST_F(StartupPipelineTest, TheDatabaseModuleHoldsTheGameSceneUntilTheDatabaseIsReady)
{
    engine::SceneManager::RegisterScene(
        std::string(QNDatabasePreloadModule::SCENE_NAME), -1,
        [](engine::Scene&) { tests::AddTestDatabase("Settings", "id,value\nx,1\n", {"value"}); });
    addModules = [](engine::Transform& root) {
        AddModule<QNDatabasePreloadModule>(root);
        AddModule<FakeModule>(root, "next", LoadType::Preload, 1, true);
    };
    Boot();

    // Loading the scene is not enough: after ten frames it is there, yet the module still waits
    // for the remote config before the database counts as ready.
    Frames(10);
    EXPECT_NE(engine::SceneManager::GetSceneByName(QNDatabasePreloadModule::SCENE_NAME), nullptr);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(engine::SceneManager::GetSceneByName("Game"), nullptr);

    DatabaseController::OnRemoteConfigReady("");
    Frames(1);
    EXPECT_TRUE(DatabaseController::IsInitialized());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"next"}));
    Frames(3);
    EXPECT_TRUE(GameSceneActive());
}

TEST_F(StartupPipelineTest, WithoutAGameSceneStartUpStaysInTheBootScene)
{
    // Registering the name again replaces the fixture's entry; with -1 the scene no longer answers
    // to the index the manager looks for.
    engine::SceneManager::RegisterScene("Game", -1, {});
    Boot();
    Frames(3);
    // The message comes in the first frame: 1/60 s is 16.67 ms, rounded down to 16.
    EXPECT_TRUE(log->Contains(
        LogType::Error, "[16ms] PreloadManager: No game scene to load; start-up stops in the boot scene"));
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Boot");
    EXPECT_TRUE(loadingWindow->IsShown());
}

TEST_F(StartupPipelineTest, TheLevelModuleIsReadyAtTheFirstLevelAndLetsGo)
{
    auto& module = engine::GameObject::Create("Level").AddComponent<LevelPreloadModule>();
    EXPECT_EQ(module.GetLoadType(), LoadType::Postload);
    EXPECT_FALSE(module.IsReady());

    EventBus<LevelLoadingEndEvent>::Raise({0, 0});
    EXPECT_TRUE(module.IsReady());

    // Another one destroyed before any level lets go as well: after the next delivery (which
    // drops emptied slots) nothing is left on the channel.
    engine::Object::Destroy(engine::GameObject::Create("Other").AddComponent<LevelPreloadModule>());
    Frames(1);
    EventBus<LevelLoadingEndEvent>::Raise({1, 1});
    EXPECT_EQ(EventBus<LevelLoadingEndEvent>::SlotCount(), 0u);
}

// Runs one set of checks on a module type with a static loader: ready at once without a loader,
// otherwise ready when the loader's callback comes. The first check needs a Module whose loader
// has not been set yet. nextFrame is passed in because Frames belongs to the fixture.
template <typename Module>
void CheckLoaderSeam(const std::function<void()>& nextFrame)
{
    EXPECT_TRUE(engine::GameObject::Create("NoLoader").AddComponent<Module>().IsReady());

    std::vector<std::function<void()>> deliveries;
    // Keeps the callbacks instead of calling them, so the test decides when data arrives. Entry 0
    // belongs to "Waiting" and entry 1 to "Gone", in order of creation.
    Module::SetLoader([&](std::function<void()> delivered) { deliveries.push_back(std::move(delivered)); });
    auto& waiting = engine::GameObject::Create("Waiting").AddComponent<Module>();
    auto& gone = engine::GameObject::Create("Gone").AddComponent<Module>();
    EXPECT_EQ(waiting.GetLoadType(), LoadType::Preload);
    ASSERT_EQ(deliveries.size(), 2u);
    EXPECT_FALSE(waiting.IsReady());
    deliveries[0]();
    EXPECT_TRUE(waiting.IsReady());
    engine::Object::Destroy(gone.gameObject());
    nextFrame();
    deliveries[1](); // the module is gone: nothing to touch

    // A loader that throws must not break the creation of the module. The failure shows at the
    // module's turn instead, where the manager can turn it into a failure report.
    Module::SetLoader([](std::function<void()>) { throw std::runtime_error("no data"); });
    auto& failing = engine::GameObject::Create("Failing").AddComponent<Module>();
    EXPECT_FALSE(failing.IsReady());
    EXPECT_THROW(failing.PreloadExplicit(), std::runtime_error);
}

TEST_F(StartupPipelineTest, TheSkinAndSledModulesWaitForTheirLoaders)
{
    CheckLoaderSeam<SkinPreloadModule>([this] { Frames(1); });
    CheckLoaderSeam<SledPreloadModule>([this] { Frames(1); });
}

TEST_F(StartupPipelineTest, TheTimingProbeLogsEachStageAndReportsTheLoadOnce)
{
    LocalStorage::SetInt(Settings::DEV_MODE_KEY, 1); // log output stays on after Settings::Init
    engine::SceneManager::RegisterScene("Boot", 0, [this](engine::Scene&) { clock.AdvanceSeconds(0.5); });
    RegisterFoundationLoadTimeHooks();
    // A second registration must add nothing, or the stages would be logged twice.
    RegisterFoundationLoadTimeHooks();
    engine::StartupHooks::Register(engine::StartupStage::BeforeSceneLoad, "engine set-up",
                                   [this] { clock.AdvanceSeconds(0.25); });

    // Hook and scene move the clock themselves: 250 ms from the added hook, then 500 ms from the
    // boot scene, hence 0, 250 and 750 below. The second line includes the 250 ms although that
    // hook was registered after the probe's.
    ASSERT_TRUE(engine::StartupHooks::Boot());

    std::vector<std::string> lines;
    for (const auto& message : log->messages)
    {
        if (message.text.starts_with("[StartupTimer]"))
            lines.push_back(message.text);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "[StartupTimer] 01. BeforeSplashScreen: 0 ms",
                         "[StartupTimer] 02. BeforeSceneLoad (engine runtime initialised): 250 ms",
                         "[StartupTimer] 03. AfterSceneLoad (boot scene objects awake): 750 ms",
                     }));
    const auto* started = kit::KitRecorder::Last("loadingStarted");
    ASSERT_NE(started, nullptr);
    EXPECT_TRUE(started->params.empty());

    clock.AdvanceSeconds(74.25 + 0.999); // 75.999 s in all
    StartupDiagnostics::MeasureInit();
    clock.AdvanceSeconds(10.0);
    // Ten seconds later a report would say 85; the single event with 75 shows that the first one
    // stands.
    StartupDiagnostics::MeasureInit();

    int completions = 0;
    for (const auto& event : kit::KitRecorder::Events())
        completions += event.name == "loadingCompleted" ? 1 : 0;
    EXPECT_EQ(completions, 1);
    const auto* completed = kit::KitRecorder::Last("loadingCompleted");
    ASSERT_NE(completed, nullptr);
    EXPECT_EQ(completed->params, (kit::ValueMap{{"seconds", 75}}));
}

TEST_F(StartupPipelineTest, OutsideDeveloperModeTheTimingProbeLogsNothing)
{
    // The engine's log output is on until a hook says otherwise; the log switch is the first hook.
    ASSERT_TRUE(engine::Debug::IsLogEnabled());
    RegisterFoundationLoadTimeHooks();
    ASSERT_TRUE(engine::StartupHooks::Boot(PreloadManager::kBootSceneBuildIndex));

    EXPECT_FALSE(engine::Debug::IsLogEnabled());
    for (const auto& message : log->messages)
        ADD_FAILURE() << "logged outside developer mode: " << message.text;
    EXPECT_NE(kit::KitRecorder::Last("loadingStarted"), nullptr)
        << "analytics does not follow the log switch";
}
}
}
