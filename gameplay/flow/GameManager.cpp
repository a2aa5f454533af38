/*
 * Runs the game's state machine and the bookkeeping of a run. A successful launch enters Play and
 * opens the run, Update feeds the player's z to the progress tracker, and the tracker calls back
 * into UpdateScore, which detects the finish. The player's stop signal then enters GameOver and
 * reports the run, and Restart brings everything back to the menu or the slingshot. State changes
 * go through SetState. Collaborators are held mostly as weak handles and looked up again after
 * calls that may run other handlers, because those can destroy objects or change the level.
 */
#include "gameplay/flow/GameManager.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "economy/upgrades/UpgradeInfo.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "events/BestScoreChangedEvent.h"
#include "events/EventBus.h"
#include "events/GameStateChangedEvent.h"
#include "events/LaunchedEvent.h"
#include "events/LevelCompletedEvent.h"
#include "events/LevelLoadingEndEvent.h"
#include "events/PlayerCrushEvent.h"
#include "events/RestartEvent.h"
#include "events/RunEndedEvent.h"
#include "events/ScoreChangedEvent.h"
#include "events/UpgradeLevelUpEvent.h"
#include "foundation/database/DatabaseController.h"
#include "foundation/services/IAttemptTracker.h"
#include "foundation/startup/StartupDiagnostics.h"
#include "gameplay/flow/GameOverProcessor.h"
#include "gameplay/flow/GameStateHandler.h"
#include "gameplay/flow/IGameCameras.h"
#include "gameplay/flow/IInterstitialAds.h"
#include "gameplay/flow/RunInfoStorage.h"
#include "gameplay/levels/LevelController.h"
#include "gameplay/player/ISledModule.h"
#include "gameplay/player/PlayerController.h"
#include "gameplay/slingshot/SlingshotController.h"
#include "services/HapticFeedback.h"
#include "services/analytics/GameAnalyticsService.h"

namespace snowsling
{

void GameManager::Setup(IGameCameras* camerasManager, IAttemptTracker* attemptTracker)
{
    // A null cameras manager is stored too, but the camera handles cached from an earlier one stay
    // as they were.
    _camerasManager = camerasManager;
    if (camerasManager != nullptr)
    {
        camerasManager->SetGameManager(this);
        _camera = engine::Ref<engine::Camera>(camerasManager->MainCamera());
        _menuCamera = engine::Ref<engine::GameObject>(camerasManager->MenuCameraObject());
    }
    _attemptTracker = attemptTracker;
}

void GameManager::SetGameOverProcessor(GameOverProcessor* processor)
{
    // The old processor is disconnected before the handle is replaced, as ConnectCollaborators
    // reaches just the current one. The new one is connected at once if the manager was connected,
    // otherwise by OnEnable.
    const bool connected = _connected;
    ConnectCollaborators(false);
    _gameOverProcessor = engine::Ref<GameOverProcessor>(processor);
    if (connected)
        ConnectCollaborators(true);
}

void GameManager::SetPlayerController(PlayerController* playerController)
{
    const bool connected = _connected;
    ConnectCollaborators(false);
    _playerController = engine::Ref<PlayerController>(playerController);
    if (connected)
        ConnectCollaborators(true);
}

void GameManager::SetSlingshotController(SlingshotController* slingshotController)
{
    _slingshootController = engine::Ref<SlingshotController>(slingshotController);
}

PlayerController* GameManager::GetPlayerController() const
{
    return _playerController.TryGet();
}

void GameManager::Awake()
{
    StartupDiagnostics::MeasureInit();
    // Kept as the fallback place for levels that give none, and as the start point for level
    // length. The slingshot has to be assigned before this runs for either to be meaningful.
    if (SlingshotController* slingshot = _slingshootController.TryGet())
        _slingshotPosition = slingshot->transform().position();
    _progressTracker.OnPositionUpdated.Connect<&GameManager::UpdateScore>(this);
    _isFlowTest = DatabaseController::GetInt("Settings", "newFlow", "value") == 1;
}

void GameManager::OnEnable()
{
    EventBus<>::Register(Bind<&GameManager::OnLevelUp>(this));
    EventBus<>::Register(Bind<&GameManager::OnLevelLoad>(this));
    EventBus<>::Register(Bind<&GameManager::OnLaunchedEvent>(this));
    ConnectCollaborators(true);
}

void GameManager::OnDisable()
{
    EventBus<>::Deregister(Bind<&GameManager::OnLevelUp>(this));
    EventBus<>::Deregister(Bind<&GameManager::OnLevelLoad>(this));
    EventBus<>::Deregister(Bind<&GameManager::OnLaunchedEvent>(this));
    ConnectCollaborators(false);
}

void GameManager::ConnectCollaborators(bool connect)
{
    // Makes repeated calls harmless: connecting twice would call the handlers twice for one crash
    // or stop.
    if (connect == _connected)
        return;
    _connected = connect;
    PlayerController* player = _playerController.TryGet();
    GameOverProcessor* processor = _gameOverProcessor.TryGet();
    if (connect)
    {
        if (player != nullptr)
        {
            player->OnCrashed.Connect<&GameManager::OnCrush>(this);
            player->OnStopped.Connect<&GameManager::OnStop>(this);
        }
        if (processor != nullptr)
        {
            processor->OnCoinsThrown.Connect<&GameManager::ForwardCoinsThrown>(this);
            processor->OnBestScoreUpdated.Connect<&GameManager::OnBestScoreUpdate>(this);
        }
        return;
    }
    if (player != nullptr)
    {
        player->OnCrashed.Disconnect<&GameManager::OnCrush>(this);
        player->OnStopped.Disconnect<&GameManager::OnStop>(this);
    }
    if (processor != nullptr)
    {
        processor->OnCoinsThrown.Disconnect<&GameManager::ForwardCoinsThrown>(this);
        processor->OnBestScoreUpdated.Disconnect<&GameManager::OnBestScoreUpdate>(this);
    }
}

void GameManager::SetState(GameState state, bool cut)
{
    // Built before `_state` is overwritten, because the event carries both the new and the
    // previous state.
    const GameStateChangedEvent changed(state, _state, cut, false);
    _state = state;
    // The player hears of the change first, then the scene's handlers, then direct listeners and
    // last the event bus. `_state` is already new for all of them.
    if (PlayerController* player = _playerController.TryGet())
        player->OnGameStateSwitch(state);
    for (const engine::Ref<GameStateHandler>& handler : _gameStateHandlers)
    {
        if (GameStateHandler* live = handler.TryGet())
            live->SetState(state);
    }
    OnStateChanged(state);
    EventBus<>::Raise(changed);
}

void GameManager::OnLevelLoad(const LevelLoadingEndEvent& event)
{
    // Saved mini-level progress belongs to one level, so arriving at a different index starts
    // again from 1. The comparison has to come before the new index is saved.
    if (RunInfoStorage::GetSavedPrevLevel() != event.index)
        RunInfoStorage::SaveMiniLevel(1);
    RunInfoStorage::SavePrevLevel(event.index);

    // Consumed by the Restart at the end of this method, which then labels the start as New and
    // shows no interstitial.
    _justLoaded = true;

    // Rebuilt from the scene on each load, so handlers of the previous level are dropped.
    _gameStateHandlers.clear();
    for (GameStateHandler* handler : engine::FindObjectsOfType<GameStateHandler>(true))
        _gameStateHandlers.emplace_back(handler);

    LevelController* level = CurrentLevel();
    if (level != nullptr)
        _lvlWidth = level->Width;

    if (SlingshotController* slingshot = _slingshootController.TryGet())
    {
        engine::Vector3 position = level != nullptr ? level->SlingshotPosition() : engine::Vector3::zero;
        // A place within 0.1 of the origin counts as not set, which also covers a missing level;
        // the slingshot then returns to where it stood at wake.
        if (position.magnitude() <= 0.1f)
            position = _slingshotPosition;
        slingshot->transform().SetPosition(position);
        slingshot->SetLevelIndex(event.index);
    }

    // Comes last, since it relies on the handlers, width and slingshot place prepared above.
    Restart(false, false, false);
}

void GameManager::Restart(bool restartLevel, bool fromGame, bool offer)
{
    engine::Debug::LogWarning("Restart bug: restart initiated");

    // A restart out of a run wins over a fresh load. What remains is a retry, the one case that
    // shows an interstitial, and not when an offer led to it.
    if (fromGame)
    {
        _levelStartedType = LevelStartType::Restart;
    }
    else if (_justLoaded)
    {
        _levelStartedType = LevelStartType::New;
    }
    else
    {
        _levelStartedType = LevelStartType::Retry;
        if (!offer && _interstitialAds != nullptr)
            _interstitialAds->Show();
    }

    PlayerController* player = _playerController.TryGet();
    ISledModule* sledModule = nullptr;
    if (player != nullptr && player->TryGetModule(sledModule))
    {
        LevelController* level = CurrentLevel();
        // Without a level, or with a level that names no car, the module receives an empty value.
        sledModule->SetCar(level != nullptr ? level->Car : std::nullopt);
    }

    _justLoaded = false;

    if (_completed)
    {
        engine::Debug::LogWarning("Restart bug: LoadLevel");
        // Cleared before loading: if the load ends in OnLevelLoad, the nested Restart must not
        // load the level again.
        _completed = false;
        if (ILevelsManager* levels = _levelsManager.TryGet())
            levels->LoadLevel();
    }

    // Applies to the first restart of this manager. With the flow test on and at least one earlier
    // attempt, it skips the menu and goes straight to the slingshot with a cut.
    if (_justLaunched)
    {
        const int attempts = _attemptTracker != nullptr ? _attemptTracker->TotalAttempts() : 0;
        if (_isFlowTest && attempts >= 1 && _state == GameState::Menu && !_isFlowTestCompleted)
        {
            _isFlowTestCompleted = true;
            SetState(GameState::Slingshot, true);
        }
        else
        {
            SetState(GameState::Menu, false);
        }
        _justLaunched = false;
    }
    else
    {
        SetState(GameState::Menu, false);
    }

    engine::Debug::LogWarning("Restart bug: _gameOverProcessor");
    if (GameOverProcessor* processor = _gameOverProcessor.TryGet())
        processor->Restart();

    // Done after the state has left Play, so Update no longer feeds positions into the tracker
    // that is being reset.
    _progressTracker.Reset();

    engine::Debug::LogWarning("Restart bug: _playerController");
    // Looked up again: the steps above run handlers that may have destroyed it.
    player = _playerController.TryGet();
    if (player != nullptr)
    {
        player->Restart();
        if (SlingshotController* slingshot = _slingshootController.TryGet())
            slingshot->Restart(*player);
    }

    // A run that OnStop has already reported is closed, so restarting after game over does not
    // report it a second time.
    if (fromGame && _runOpen)
        OnRunEnd(false);
    // Every restart abandons the run, reported or not (a level load during a run restarts too).
    _runOpen = false;

    if (restartLevel)
    {
        if (ILevelsManager* levels = _levelsManager.TryGet())
            levels->Restart();
    }

    // Raised once the player, slingshot and level are reset, so listeners such as once-per-run
    // triggers rearm against the new run.
    EventBus<>::Raise(RestartEvent(_levelStartedType));
    engine::Debug::LogWarning("Restart bug: restart complete");
}

void GameManager::NextLevel()
{
    if (ILevelsManager* levels = _levelsManager.TryGet())
        levels->NextLevel(true);
}

void GameManager::PrevLevel()
{
    if (ILevelsManager* levels = _levelsManager.TryGet())
        levels->PrevLevel(true);
}

void GameManager::Update()
{
    if (_state != GameState::Play)
        return;
    PlayerController* player = _playerController.TryGet();
    if (player == nullptr)
        return;
    const engine::Vector3 position = player->GetPosition();
    _progressTracker.UpdatePosition(position.z);
    // Going behind z = 0 or past the level's half width on either side ends the run as a failure.
    // The score is zeroed first so that OnStop passes 0 to the game-over processor; with a width
    // of 50, x = 51 is out.
    if (position.z < 0.0f || position.x > _lvlWidth || position.x < -_lvlWidth)
    {
        _score = 0.0f;
        // Looked up again: the score update may have finished the run and changed the scene.
        if (PlayerController* stillThere = _playerController.TryGet())
            stillThere->Stop(false);
    }
}

void GameManager::UpdateScore(float value)
{
    _score = std::max(value, 0.0f);
    // The raw score is a distance, the clamped one its share of the level length from 0 to 1,
    // which later gives the run's progress in percent.
    _scoreClamped = engine::Mathf::Clamp01(_score / GetLevelLenght());
    if (IFogController* fog = _fogController.TryGet())
        fog->UpdateDensity(GetCurrentDistance());
    // The level test matters: without a level FinishPosition gives 0, and any value from 0 up
    // would count as a finish.
    if (CurrentLevel() != nullptr && value >= FinishPosition())
        OnFinish();
    EventBus<>::Raise(ScoreChangedEvent(_score, _scoreClamped));
}

void GameManager::OnFinish()
{
    // Score updates past the line can arrive repeatedly; the first one completes the level and the
    // rest end here until Restart clears the flag.
    if (_completed)
        return;
    engine::Debug::LogWarning("White screen: GameManager OnFinish");
    PlayerController* player = _playerController.TryGet();
    if (ILevelsManager* levels = _levelsManager.TryGet(); levels != nullptr && player != nullptr)
        levels->Finish(player->GetPosition());
    // Set before the player stops, so whatever the stop triggers already sees the level as
    // completed. The next Restart uses the flag to load a level.
    _completed = true;
    if (player != nullptr)
        player->Stop(true);
    if (ILevelsManager* levels = _levelsManager.TryGet())
        levels->NextLevel(false);
    EventBus<>::Raise<LevelCompletedEvent>();
}

void GameManager::OnLaunchedEvent(const LaunchedEvent& event)
{
    if (!event.isSuccess)
        return;
    HapticFeedback::Play(HapticType::Heavy);
    // The player is told of the Play state before it receives the launch force, whose z is fixed
    // at 0.
    SetState(GameState::Play, false);
    if (PlayerController* player = _playerController.TryGet())
        player->Launch(engine::Vector3(event.launchForce.x, event.launchForce.y, 0.0f));
    _runOpen = true;
    // A distance of 0 makes GetRunInfo take the saved mini level instead of deriving one from the
    // progress.
    GameAnalyticsService::Level().LevelStart(GetRunInfo(0.0f));
}

void GameManager::OnCrush(engine::Collider* collider)
{
    // Held until OnRunEnd, which puts its name in the report and then clears it, so a later run
    // without a crash reports "none".
    _crashCollider = engine::Ref<engine::Collider>(collider);
    EventBus<>::Raise<PlayerCrushEvent>();
}

void GameManager::OnStop(bool finish)
{
    PlayerController* player = _playerController.TryGet();
    // Position and view direction are taken before the processor and state handlers run, so the
    // delayed continuation uses the values from the moment of stopping.
    const engine::Vector3 position = player != nullptr ? player->GetPosition() : engine::Vector3::zero;
    const engine::Vector3 direction = CameraForward();

    if (GameOverProcessor* processor = _gameOverProcessor.TryGet())
    {
        const int levelIndex = _levelsProgression ? _levelsProgression->OverallLevelIndex() : 0;
        processor->Emit(position, _score, direction, finish, levelIndex);
    }
    SetState(GameState::GameOver, false);
    // The run is reported before any offer is shown, so the report does not depend on how or when
    // the offer is answered.
    OnRunEnd(finish);

    // The offer may answer on a later frame, after this manager is gone.
    const engine::Ref<GameManager> self(this);
    auto stopped = [self, finish, position, direction]() {
        if (GameManager* manager = self.TryGet())
            manager->OnStopped(finish, position, direction);
    };
    if (IHillHelperController* offer = _hillHelperController.TryGet())
        offer->TryProposeOffer(stopped);
    else
        stopped();
}

void GameManager::OnRunEnd(bool finish)
{
    PlayerController* player = _playerController.TryGet();
    // Built before the mini level is saved below, because GetRunInfo may read the saved value, and
    // before the crash collider is cleared.
    const RunInfo info = GetRunInfo(player != nullptr ? player->GetPosition().z : 0.0f);
    if (finish)
    {
        GameAnalyticsService::Level().LevelCompleted(info);
        // A finished level sends the next start back to mini level 1, while a failure keeps the
        // one reached.
        RunInfoStorage::SaveMiniLevel(1);
    }
    else
    {
        GameAnalyticsService::Level().LevelFail(info);
        RunInfoStorage::SaveMiniLevel(info.MiniLevelID);
    }
    _runOpen = false;
    EventBus<>::Raise(RunEndedEvent(std::make_shared<const RunInfo>(info)));
    _crashCollider = nullptr;
}

void GameManager::OnBestScoreUpdate(float value)
{
    EventBus<>::Raise(BestScoreChangedEvent(value, GetLevelLenght()));
}

void GameManager::ForwardCoinsThrown(GameOverInfo info)
{
    OnCoinsThrown(info);
}

void GameManager::OnLevelUp(const UpgradeLevelUpEvent& event)
{
    // The event's own camera takes precedence; the upgrade's camera is the fallback, and with
    // neither the sequence runs without a level-up view.
    engine::VirtualCamera* camera = event.cameraOverride;
    if (camera == nullptr && event.upgradeInfo != nullptr)
        camera = event.upgradeInfo->Camera.TryGet();

    // A second upgrade may arrive during the first one's sequence; that one is completed before it
    // is replaced, so two do not run side by side.
    if (_levelUpSequence.IsActive())
        _levelUpSequence.Complete();
    _levelUpSequence = engine::Tween::Sequence();

    engine::GameObject* cameraObject =
        _camerasManager != nullptr ? _camerasManager->CameraObject(camera) : nullptr;
    const engine::Ref<engine::GameObject> levelUpCamera(cameraObject);
    if (cameraObject != nullptr)
    {
        // Detached so that the camera stays put while the upgrade's object changes; it is attached
        // to the upgrade again when the view ends.
        cameraObject->transform().SetParent(nullptr);
        cameraObject->SetActive(true);
    }
    SetState(GameState::LevelUp, false);

    const engine::Ref<UpgradeInfo> upgrade(event.upgradeInfo);
    const engine::Ref<GameManager> self(this);
    // Counted from the start, PreApply runs at 0.25 s, activation at 1.25 s, the camera switch at
    // 3.25 s and the return to the menu at 4.25 s. The callbacks hold weak handles because objects
    // may be destroyed while it plays.
    _levelUpSequence.AppendInterval(0.25f)
        .AppendCallback([upgrade]() {
            if (UpgradeInfo* tier = upgrade.TryGet())
                tier->PreApply();
        })
        .AppendInterval(1.0f)
        .AppendCallback([upgrade]() {
            if (UpgradeInfo* tier = upgrade.TryGet())
                tier->SetActive(true, true);
        })
        .AppendInterval(2.0f)
        .AppendCallback([upgrade, levelUpCamera, self]() {
            if (engine::GameObject* object = levelUpCamera.TryGet())
            {
                if (UpgradeInfo* tier = upgrade.TryGet())
                    object->transform().SetParent(&tier->transform());
                // Switched off even when the upgrade is gone and there is nothing to attach it to.
                object->SetActive(false);
            }
            if (GameManager* manager = self.TryGet())
            {
                if (engine::GameObject* menuCamera = manager->_menuCamera.TryGet())
                    menuCamera->SetActive(true);
            }
        })
        .AppendInterval(1.0f)
        .AppendCallback([self]() {
            if (GameManager* manager = self.TryGet())
                manager->SetState(GameState::Menu, false);
        });
}

LevelController* GameManager::CurrentLevel() const
{
    ILevelsManager* levels = _levelsManager.TryGet();
    return levels != nullptr ? levels->CurrentLevel() : nullptr;
}

float GameManager::FinishPosition() const
{
    LevelController* level = CurrentLevel();
    return level != nullptr ? level->FinishPosition() : 0.0f;
}

float GameManager::GetLevelLenght() const
{
    // The added 1 keeps this divisor above zero when finish and slingshot coincide. A finish at
    // 500 and a slingshot at 0 give 501.
    return std::abs(FinishPosition() - _slingshotPosition.z) + 1.0f;
}

float GameManager::GetCurrentDistance() const
{
    // Distance left to the finish, plus 1: a finish at 500 and a score of 120 give 381.
    return std::abs(FinishPosition() - _score) + 1.0f;
}

float GameManager::GetProgress01ForWorldZ(float worldZ) const
{
    // Points behind z = 0 count as no progress and points past the end as 1; with a length of 501,
    // z = 250 gives about 0.5.
    return engine::Mathf::Clamp01(std::max(0.0f, worldZ) / GetLevelLenght());
}

RunInfo GameManager::GetRunInfo(float distance) const
{
    const ILevelsProgressionTracker* progression = _levelsProgression.TryGet();
    const int levelIndex = progression != nullptr ? progression->LevelIndex() : 0;
    const int overallIndex = progression != nullptr ? progression->OverallLevelIndex() : 0;

    RunInfo info;
    info.LevelIndex = levelIndex;
    info.LevelName = levelIndex;
    info.ID = overallIndex + 1;
    info.StartedType = _levelStartedType;
    info.Progress = engine::Mathf::Round(_scoreClamped * 100.0f);
    // Exactly 0 stands for a run that is just starting: the saved mini level is used if it belongs
    // to this level, otherwise 1.
    if (distance == 0.0f)
    {
        info.MiniLevelID =
            RunInfoStorage::GetSavedPrevLevel() == overallIndex ? RunInfoStorage::GetSavedMiniLevel() : 1;
    }
    else
    {
        // One mini level per ten percent: progress 47 gives 4 + 1 = 5, and a full 100 gives 11.
        info.MiniLevelID = static_cast<int>(std::floor(info.Progress / 10.0f)) + 1;
    }
    const GameOverProcessor* processor = _gameOverProcessor.TryGet();
    info.BatteriesCollected = processor != nullptr ? processor->BatteriesCollected : 0;
    const engine::Collider* crash = _crashCollider.TryGet();
    info.CrashColliderName = crash != nullptr ? crash->gameObject().name() : "none";
    return info;
}

int GameManager::GetMiniLevelID(float distance, int savedMiniLevelID) const
{
    LevelController* level = CurrentLevel();
    // The result does not fall below the saved id; without a level the index counts as 0.
    return std::max(savedMiniLevelID, level != nullptr ? level->GetMiniMissionIndex(distance) : 0);
}

engine::Vector3 GameManager::CameraForward() const
{
    // Prefers the camera from Setup, then the engine's main camera, then plain forward, so callers
    // get a usable direction even with no camera.
    if (engine::Camera* camera = _camera.TryGet())
        return camera->transform().forward();
    if (engine::Camera* main = engine::Camera::main())
        return main->transform().forward();
    return engine::Vector3::forward;
}

}
