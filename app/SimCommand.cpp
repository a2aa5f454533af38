#include "app/SimCommand.h"

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/GameBoot.h"
#include "content/DatabaseScene.h"
#include "content/Scenes.h"
#include "devtools/GameplayLogger.h"
#include "economy/EconomyLoadTimeHooks.h"
#include "economy/currencies/CurrenciesBalanceInfo.h"
#include "economy/currencies/Currency.h"
#include "economy/currencies/CurrencyManager.h"
#include "economy/currencies/RestorableCurrency.h"
#include "economy/shop/SkinsDatabase.h"
#include "economy/shop/SledsDatabase.h"
#include "economy/upgrades/UpgradesInfo.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Loop.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Signal.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/core/text/Format.h"
#include "engine/math/Mathf.h"
#include "engine/storage/DataFolderLock.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiInspector.h"
#include "events/EventBus.h"
#include "events/GameState.h"
#include "events/GameStateChangedEvent.h"
#include "events/LevelLoadingEndEvent.h"
#include "foundation/database/DatabaseController.h"
#include "foundation/settings/Settings.h"
#include "foundation/startup/FoundationLoadTimeHooks.h"
#include "foundation/storage/LocalStorage.h"
#include "gameplay/flow/GameManager.h"
#include "gameplay/flow/GameOverInfo.h"
#include "gameplay/levels/LevelController.h"
#include "gameplay/levels/LevelsManager.h"
#include "gameplay/player/PlayerController.h"
#include "kit/KitRecorder.h"
#include "level/LevelLoadTimeHooks.h"
#include "services/ServicesLoadTimeHooks.h"
#include "ui/windows/TweenWindow.h"

namespace snowsling::app
{

namespace
{

constexpr long long kDefaultFrames = 600;
constexpr float kFrameSeconds = 1.0f / 60.0f;

// When each stage of the start-up was first seen, by frame.
struct StartupProgress
{
    long long databaseFrame = -1;
    long long gameSceneFrame = -1;
    long long bootUnloadedFrame = -1;

    void Observe(long long frame)
    {
        if (databaseFrame < 0 && DatabaseController::IsInitialized())
            databaseFrame = frame;
        const engine::Scene* active = engine::SceneManager::GetActiveScene();
        if (gameSceneFrame < 0 && active != nullptr && active->name() == kGameSceneName)
            gameSceneFrame = frame;
        if (gameSceneFrame >= 0 && bootUnloadedFrame < 0 &&
            engine::SceneManager::GetSceneByBuildIndex(kBootSceneBuildIndex) == nullptr)
            bootUnloadedFrame = frame;
    }

    void Print(std::ostream& out) const
    {
        if (databaseFrame < 0)
            out << "sim: the configuration database did not initialise\n";
        else
        {
            const DatabaseController* database = DatabaseController::instance();
            const DatabaseConfig* config = database != nullptr ? database->config().get() : nullptr;
            out << engine::Format(
                       "sim: configuration database ready at frame {0}: {1} data sets, main data set \"{2}\"",
                       databaseFrame, config != nullptr ? config->allDataSets.size() : 0,
                       config != nullptr ? config->mainDataSetId : std::string())
                << "\n";
        }
        if (gameSceneFrame < 0)
            out << "sim: the game scene did not become active\n";
        else
            out << engine::Format("sim: game scene active at frame {0}", gameSceneFrame) << "\n";
        if (bootUnloadedFrame >= 0)
            out << engine::Format("sim: boot scene unloaded at frame {0}", bootUnloadedFrame) << "\n";
        if (const kit::KitRecorder::Event* completed = kit::KitRecorder::Last("loadingCompleted"))
        {
            const kit::Value* seconds = completed->params.Find("seconds");
            out << "sim: loading completed"
                << (seconds != nullptr && seconds->IsInt() ? engine::Format(" in {0} s", seconds->AsInt())
                                                           : std::string())
                << "\n";
        }
        if (const kit::KitRecorder::Event* failed = kit::KitRecorder::Last("loadingFailed"))
        {
            const kit::Value* reason = failed->params.Find("failReason");
            out << "sim: loading failed: "
                << (reason != nullptr && reason->IsString() ? reason->AsString() : std::string()) << "\n";
        }
    }
};

// One line for the balances (a refilling currency as balance/maximum), one for the track levels,
// one for the shop's catalogues.
void PrintEconomy(std::ostream& out)
{
    const std::string_view ids[] = {
        CurrenciesBalanceInfo::SOFT_CURRENCY_ID, CurrenciesBalanceInfo::HARD_CURRENCY_ID,
        CurrenciesBalanceInfo::SECONDS_SOFT_CURRENCY_ID, CurrenciesBalanceInfo::TICKETS_CURRENCY_ID};
    std::string line = "sim: currencies:";
    for (std::string_view id : ids)
    {
        std::shared_ptr<Currency> currency;
        // Appended piece by piece: GCC 12 at -O3 reports a false -Wrestrict on "literal" + string.
        line.append(line.back() == ':' ? " " : ", ").append(id);
        if (!CurrencyManager::TryGet(id, currency))
        {
            line += " missing";
            continue;
        }
        line.append(" ").append(std::to_string(currency->Value()));
        if (const auto* restorable = dynamic_cast<const RestorableCurrency*>(currency.get()))
            line.append("/").append(std::to_string(restorable->MaxValue()));
    }
    const UpgradesInfo upgrades = UpgradesInfo::Generate();
    out << line << "\n"
        << engine::Format("sim: upgrades: sling {0}, sled {1}, income {2}, rocket {3}", upgrades.Slingshot,
                          upgrades.Sled, upgrades.Income, upgrades.Booster)
        << "\n"
        << engine::Format("sim: catalogues: {0} skins (selected {1}), {2} sleds (selected {3})",
                          SkinsDatabase::Data().Items().size(), SkinsDatabase::GetSelected(),
                          SledsDatabase::Data().Items().size(), SledsDatabase::GetSelected())
        << "\n";
}

// The levels that finished loading and the game states entered, as they are announced.
class RunWatch
{
public:
    RunWatch()
    {
        _subscriptions[0] = EventBus<>::Register(Bind<&RunWatch::OnLevelLoaded>(this));
        _subscriptions[1] = EventBus<>::Register(Bind<&RunWatch::OnStateChanged>(this));
    }
    ~RunWatch()
    {
        for (Subscription& subscription : _subscriptions)
            subscription.Dispose();
    }
    RunWatch(const RunWatch&) = delete;
    RunWatch& operator=(const RunWatch&) = delete;

    void Print(std::ostream& out) const
    {
        if (_levels.empty())
            out << "sim: no level loaded\n";
        for (const std::string& level : _levels)
            out << level << "\n";
        if (_lastState)
            out << engine::Format("sim: game state {0} ({1} changes)", ToString(*_lastState), _stateChanges)
                << "\n";
        else
            out << "sim: the game state did not change\n";
    }

private:
    void OnLevelLoaded(const LevelLoadingEndEvent& event)
    {
        // The manager has its new level when it announces the end of the load.
        const LevelsManager* levels = engine::FindObjectOfType<LevelsManager>();
        const LevelController* level = levels != nullptr ? levels->CurrentLevel() : nullptr;
        _levels.push_back(engine::Format("sim: level {0} \"{1}\" loaded at frame {2}", event.index + 1,
                                         level != nullptr ? level->Name : std::string("?"),
                                         engine::Time::frameCount()));
    }

    void OnStateChanged(const GameStateChangedEvent& event)
    {
        _lastState = event.state;
        ++_stateChanges;
    }

    Subscription _subscriptions[2];
    std::vector<std::string> _levels;
    std::optional<GameState> _lastState;
    int _stateChanges = 0;
};

// The windows on screen in each game state entered, read as the scripted player reads the
// interface: through the UI inspector, under the interface's canvas. A state's windows are read
// once their shows and hides have had time to finish, or just before the next state replaces
// them (this watch registers before the interface does, so it hears a change first).
class WindowsWatch
{
public:
    static constexpr long long kSettleFrames = 30;
    static constexpr const char* kCanvasPath = "UI/Canvas";

    WindowsWatch() { _subscription = EventBus<>::Register(Bind<&WindowsWatch::OnStateChanged>(this)); }
    ~WindowsWatch() { _subscription.Dispose(); }
    WindowsWatch(const WindowsWatch&) = delete;
    WindowsWatch& operator=(const WindowsWatch&) = delete;

    void Observe(long long frame)
    {
        if (_pending && frame - _changedAt >= kSettleFrames)
            Record();
    }

    void Print(std::ostream& out)
    {
        if (_pending)
            Record();
        for (const std::string& line : _lines)
            out << line << "\n";
    }

private:
    void OnStateChanged(const GameStateChangedEvent& event)
    {
        if (_pending)
            Record();
        _pending = event.state;
        _changedAt = engine::Time::frameCount();
    }

    void Record()
    {
        std::string windows;
        if (const engine::GameObject* canvas = engine::UiInspector::Find(kCanvasPath))
        {
            for (const auto& child : canvas->childObjects())
            {
                const TweenWindow* window = child->GetComponent<TweenWindow>();
                if (window != nullptr && window->IsShown())
                    windows.append(windows.empty() ? "" : ", ").append(child->name());
            }
        }
        _lines.push_back(engine::Format("sim: windows in {0}: {1}", ToString(*_pending),
                                        windows.empty() ? std::string("none") : windows));
        _pending.reset();
    }

    Subscription _subscription;
    std::optional<GameState> _pending;
    long long _changedAt = 0;
    std::vector<std::string> _lines;
};

// The scripted player of `--runs`: presses the menu's play button, pulls the slingshot back
// with a finger on the on-screen stick once the vehicle has settled in it and lets go, waits for
// the run to be settled (the coin throw landed, or the finish), then presses the game-over
// window's restart button for the next run. It uses only a player's inputs: clicks on buttons
// found through the UI inspector and a drag on the screen.
// One line per run: score (the settled distance), coins and why the run ended.
class ScriptedRuns
{
public:
    // A full pull: the finger goes down mid-screen and is drawn straight down, well past the
    // stick's range, in a few moves, then held a moment before it is lifted.
    static constexpr engine::Vector2 kFingerDown{540.0f, 900.0f};
    static constexpr float kPullPixels = 600.0f;
    static constexpr int kPullFrames = 4;
    static constexpr const char* kPlayButton = "UI/Canvas/MenuUI/PlayButton";
    static constexpr const char* kRestartButton = "UI/Canvas/GameOverUI/RestartButton";
    // The vehicle settles on the slingshot (its hold lasts 0.1 s) before the pull.
    static constexpr int kSettleFrames = 30;
    // The settlement's coin throw lands within this; a run without it reports no coins.
    static constexpr int kSettlementFrames = 600;
    // Frames a run may take, from play to the next play, when --frames does not say.
    static constexpr long long kFramesPerRun = 60LL * 180;

    explicit ScriptedRuns(long long runs) : _runs(runs) {}

    /// All runs ended and the game is back in the slingshot.
    bool Done() const { return _phase == Phase::Done; }

    void Step()
    {
        GameManager* manager = Manager();
        if (manager == nullptr)
            return;
        switch (_phase)
        {
        case Phase::Menu:
            // As a player does, it waits for the menu to be on screen before going on.
            if (manager->State() != GameState::Menu || --_wait > 0)
                return;
            if (!engine::EventSystem::Click(kPlayButton))
                manager->SetState(GameState::Slingshot); // the click's failure is logged as a warning
            _phase = static_cast<long long>(_lines.size()) < _runs ? Phase::Slingshot : Phase::Closing;
            _wait = kSettleFrames;
            return;
        case Phase::Closing:
            if (--_wait <= 0)
                _phase = Phase::Done;
            return;
        case Phase::Slingshot:
            if (--_wait > 0)
                return;
            _finished = false;
            _coins.reset();
            engine::EventSystem::InjectPointerDown(kFingerDown);
            _phase = Phase::Pull;
            _wait = kPullFrames;
            return;
        case Phase::Pull:
        {
            const int moved = kPullFrames - --_wait;
            const engine::Vector2 finger =
                kFingerDown -
                engine::Vector2(0.0f, kPullPixels * static_cast<float>(std::min(moved, kPullFrames - 1)) /
                                          static_cast<float>(kPullFrames - 1));
            if (_wait > 0)
            {
                engine::EventSystem::InjectPointerMove(finger);
                return;
            }
            engine::EventSystem::InjectPointerUp(finger);
            _phase = Phase::Ride;
            return;
        }
        case Phase::Ride:
            if (manager->State() != GameState::GameOver)
                return;
            _score = manager->Score();
            _crashed =
                manager->GetPlayerController() != nullptr && manager->GetPlayerController()->IsCrashed();
            _phase = Phase::Settlement;
            _wait = kSettlementFrames;
            return;
        case Phase::Settlement:
            --_wait;
            // The game-over window is on screen before its restart is pressed.
            if ((!_finished && !_coins && _wait > 0) || _wait > kSettlementFrames - kSettleFrames)
                return;
            _lines.push_back(engine::Format("sim: run {0}: score {1}, coins {2}, {3}", _lines.size() + 1,
                                            engine::Mathf::RoundToInt(_score),
                                            _coins ? _coins->CoinsCount : 0,
                                            _finished ? "finish" : (_crashed ? "crashed" : "stopped")));
            if (!engine::EventSystem::Click(kRestartButton))
                manager->Restart(true, false, false); // the click's failure is logged as a warning
            _phase = Phase::Menu;
            _wait = kSettleFrames;
            return;
        case Phase::Done:
            return;
        }
    }

    void Print(std::ostream& out) const
    {
        for (const std::string& line : _lines)
            out << line << "\n";
        if (static_cast<long long>(_lines.size()) < _runs)
            out << engine::Format("sim: run {0} did not end within the frames", _lines.size() + 1) << "\n";
    }

private:
    enum class Phase
    {
        Menu,
        Slingshot,
        Pull,
        Ride,
        Settlement,
        Closing,
        Done
    };

    // The game manager once the first level has loaded; its signals are followed from then on.
    GameManager* Manager()
    {
        // The scene is searched only until a game manager is found (again, should it go).
        GameManager* manager = _followed.TryGet();
        if (manager == nullptr)
            manager = engine::FindObjectOfType<GameManager>();
        if (manager == nullptr || manager->LevelsManager() == nullptr ||
            manager->LevelsManager()->CurrentLevel() == nullptr)
            return nullptr;
        if (manager != _followed.TryGet())
        {
            _followed = engine::Ref<GameManager>(manager);
            _coinsThrown = manager->OnCoinsThrown.Connect([this](GameOverInfo info) { _coins = info; });
            _stopped = manager->OnStopped.Connect(
                [this](bool finish, engine::Vector3, engine::Vector3) { _finished = finish; });
        }
        return manager;
    }

    long long _runs = 0;
    Phase _phase = Phase::Menu;
    int _wait = kSettleFrames;
    float _score = 0.0f;
    bool _crashed = false;
    bool _finished = false;
    std::optional<GameOverInfo> _coins;
    engine::Ref<GameManager> _followed;
    engine::Connection _coinsThrown;
    engine::Connection _stopped;
    std::vector<std::string> _lines;
};

int CountObjects()
{
    struct Counter
    {
        static int Below(const engine::GameObject& object)
        {
            int n = 1;
            for (const auto& child : object.childObjects())
                n += Below(*child);
            return n;
        }
    };
    int total = 0;
    for (engine::Scene* scene : engine::SceneManager::AllScenes())
    {
        for (engine::GameObject* root : scene->GetRootGameObjects())
            total += Counter::Below(*root);
    }
    return total;
}

}

int RunSim(const CommandLine& line, std::ostream& out, std::ostream& err)
{
    // The data folder made and locked (held to the end of the run, after the stores are
    // closed), the developer-mode flag stored when the line says.
    GameBoot boot(line, "sim", err);
    if (!boot.folderReady())
        return 1;

    // Wall-clock time in the simulation moves with the frames, so timers behave as in play.
    const engine::SystemClock device;
    engine::FakeClock simulated(device.UtcNow(), device.UtcOffset());
    engine::Clock::Set(&simulated);

    // The game's start-up as the engine runs it: the load-time hooks before the splash screen
    // and before the first scene (logging, the database listening for the kit, the kit, the
    // options, the audio sources), the boot scene, the hooks after it; the boot scene's
    // pipeline then brings up the database and swaps in the game scene. Outside developer mode
    // the hooks switch log output off; the lines printed here are not log output.
    const bool booted = boot.Boot();

    StartupProgress progress;
    RunWatch runs;
    WindowsWatch windows;
    std::optional<ScriptedRuns> scripted;
    if (line.runs)
        scripted.emplace(*line.runs);
    // With runs asked for, the frames run until they are done (within --frames when given).
    const long long frameLimit =
        line.frames.value_or(scripted ? *line.runs * ScriptedRuns::kFramesPerRun : kDefaultFrames);
    const long long frames = booted ? frameLimit : 0;
    for (long long i = 0; i < frames && !engine::Application::isQuitRequested(); ++i)
    {
        simulated.AdvanceSeconds(kFrameSeconds);
        engine::Loop::Frame(kFrameSeconds);
        progress.Observe(engine::Time::frameCount());
        windows.Observe(engine::Time::frameCount());
        if (scripted)
        {
            scripted->Step();
            if (scripted->Done())
                break;
        }
    }

    const int objects = CountObjects();
    out << engine::Format(
               "sim: {0} frames, {1:F2} s of game time, {2} fixed steps, {3} objects, data folder {4}",
               engine::Time::frameCount(), engine::Time::timeAsDouble(), engine::Loop::fixedStepCount(),
               objects, engine::Application::persistentDataPath().string())
        << "\n";
    progress.Print(out);
    if (booted)
    {
        runs.Print(out);
        windows.Print(out);
        if (scripted)
            scripted->Print(out);
        PrintEconomy(out);
    }
    if (const std::string& logFile = GameplayLogger::LogFilePath(); !logFile.empty())
        out << "sim: gameplay log " << logFile << "\n";

    // Frees what the engine's services still hold (pending routines, tweens, the physics
    // world, the preferences database), so a sanitizer build of a run reports no leaks.
    boot.Shutdown();
    return booted ? 0 : 1;
}

}
