#pragma once

#include <concepts>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/di/InjectMethods.h"
#include "engine/di/Injectable.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Sequence.h"
#include "events/GameState.h"
#include "events/LevelStartType.h"
#include "events/RunInfo.h"
#include "foundation/services/IAttemptTracker.h"
#include "foundation/services/ILevelsProgressionTracker.h"
#include "gameplay/flow/GameOverInfo.h"
#include "gameplay/flow/IFogController.h"
#include "gameplay/flow/IGameCameras.h"
#include "gameplay/flow/IHillHelperController.h"
#include "gameplay/flow/IInterstitialAds.h"
#include "gameplay/flow/ProgressTracker.h"
#include "gameplay/levels/ILevelsManager.h"

namespace engine
{
class Camera;
class Collider;
class GameObject;
}

namespace snowsling
{

class GameOverProcessor;
class GameStateHandler;
class LevelController;
class PlayerController;
class SlingshotController;
struct LaunchedEvent;
struct LevelLoadingEndEvent;
struct UpgradeLevelUpEvent;

/// Owns the game's state and drives a run from level load to the game-over screen: restarts the
/// run on each level load, starts play on a successful launch, follows the vehicle's forward
/// distance as the score, stops a vehicle that leaves the level or reaches the finish, hands the
/// stop to the run settlement, reports the run to analytics and plays the level-up view.
///
/// Every collaborator is optional: a manager without a player, slingshot, settlement, levels
/// manager or current level runs its flow over what it has and throws nothing.
class GameManager : public engine::Behaviour, public engine::Injectable<GameManager>
{
public:
    static constexpr auto InjectMethods()
    {
        return engine::Methods(&GameManager::Setup, &GameManager::SetInterstitialAds);
    }
    /// Both may be null until the composition root registers them: without cameras the stop's
    /// direction is the main camera's forward (else +z); without an attempt tracker the
    /// first-restart test counts no attempts.
    void Setup(IGameCameras* camerasManager, IAttemptTracker* attemptTracker);
    /// What a retry without an offer asks for an interstitial; null for none.
    void SetInterstitialAds(IInterstitialAds* interstitialAds) { _interstitialAds = interstitialAds; }

    // What the scene sets up, before the manager wakes (the slingshot's position is read then).
    void SetGameOverProcessor(GameOverProcessor* processor);
    void SetPlayerController(PlayerController* playerController);
    void SetSlingshotController(SlingshotController* slingshotController);
    /// A component that is both the levels manager and its progression tracker.
    template <typename T>
    requires std::derived_from<T, engine::Object> && std::derived_from<T, ILevelsManager> &&
        std::derived_from<T, ILevelsProgressionTracker>
    void SetLevelsManager(T* levelsManager)
    {
        _levelsManager = levelsManager ? engine::Ref<ILevelsManager>(*levelsManager, levelsManager) : nullptr;
        _levelsProgression =
            levelsManager ? engine::Ref<ILevelsProgressionTracker>(*levelsManager, levelsManager) : nullptr;
    }
    template <typename T>
    requires std::derived_from<T, engine::Object> && std::derived_from<T, IFogController>
    void SetFogController(T* fogController)
    {
        _fogController = fogController ? engine::Ref<IFogController>(*fogController, fogController) : nullptr;
    }
    template <typename T>
    requires std::derived_from<T, engine::Object> && std::derived_from<T, IHillHelperController>
    void SetHillHelperController(T* controller)
    {
        _hillHelperController =
            controller ? engine::Ref<IHillHelperController>(*controller, controller) : nullptr;
    }

    /// The only way the state changes. Tells, in order, the player controller, every state
    /// handler, OnStateChanged and then the bus (GameStateChangedEvent); setting the current
    /// state again notifies all four again.
    void SetState(GameState state, bool cut = false);
    /// Starts the next run on the current level.
    void Restart(bool restartLevel, bool fromGame, bool offer);
    /// Developer actions: load the level after or before the stored one at once.
    void NextLevel();
    void PrevLevel();

    /// |finish z - the slingshot's z at creation| + 1, at least 1; without a current level the
    /// finish counts as z = 0.
    float GetLevelLenght() const;
    /// |finish z - score| + 1: what is left to go.
    float GetCurrentDistance() const;
    /// max(0, worldZ) / GetLevelLenght(), clamped to 0..1.
    float GetProgress01ForWorldZ(float worldZ) const;
    /// The record of the current run.
    RunInfo GetRunInfo(float distance) const;
    /// The larger of `savedMiniLevelID` and the current level's mini-mission index.
    int GetMiniLevelID(float distance, int savedMiniLevelID) const;

    GameState State() const { return _state; }
    PlayerController* GetPlayerController() const;
    ILevelsManager* LevelsManager() const { return _levelsManager.TryGet(); }
    IHillHelperController* HillHelperController() const { return _hillHelperController.TryGet(); }
    float Score() const { return _score; }

    engine::Signal<GameState> OnStateChanged;
    /// Forwarded from the run settlement when a run's coin throw has landed.
    engine::Signal<GameOverInfo> OnCoinsThrown;
    /// The end of a run (finish, position, direction), after the settlement and the offer.
    engine::Signal<bool, engine::Vector3, engine::Vector3> OnStopped;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnLevelLoad(const LevelLoadingEndEvent& event);
    void OnLaunchedEvent(const LaunchedEvent& event);
    void OnLevelUp(const UpgradeLevelUpEvent& event);
    void UpdateScore(float value);
    void OnFinish();
    void OnCrush(engine::Collider* collider);
    void OnStop(bool finish);
    void OnRunEnd(bool finish);
    void OnBestScoreUpdate(float value);
    void ForwardCoinsThrown(GameOverInfo info);
    void ConnectCollaborators(bool connect);
    LevelController* CurrentLevel() const;
    /// The current level's finish z, or 0 without one.
    float FinishPosition() const;
    engine::Vector3 CameraForward() const;

    engine::Ref<GameOverProcessor> _gameOverProcessor;
    engine::Ref<IFogController> _fogController;
    engine::Ref<ILevelsManager> _levelsManager;
    engine::Ref<ILevelsProgressionTracker> _levelsProgression;
    engine::Ref<IHillHelperController> _hillHelperController;
    engine::Ref<SlingshotController> _slingshootController;
    engine::Ref<PlayerController> _playerController;
    ProgressTracker _progressTracker;
    GameState _state = GameState::Menu;
    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::GameObject> _menuCamera;
    engine::Sequence _levelUpSequence;
    float _score = 0.0f;
    float _scoreClamped = 0.0f;
    bool _completed = false;
    bool _justLoaded = false;
    engine::Vector3 _slingshotPosition;
    LevelStartType _levelStartedType = LevelStartType::New;
    float _lvlWidth = 256.0f;
    bool _isFlowTest = false;
    bool _isFlowTestCompleted = false;
    bool _justLaunched = true;
    IAttemptTracker* _attemptTracker = nullptr;
    IGameCameras* _camerasManager = nullptr;
    IInterstitialAds* _interstitialAds = nullptr;
    engine::Ref<engine::Collider> _crashCollider;
    std::vector<engine::Ref<GameStateHandler>> _gameStateHandlers;
    /// A launched run that has not been reported yet: a restart from inside the game reports it
    /// as failed only while this holds, so it is never reported before a launch or twice.
    bool _runOpen = false;
    /// Whether the player and the settlement are connected (enabled and set).
    bool _connected = false;
};

}
