#pragma once

#include <string_view>

#include "engine/di/Ctor.h"
#include "engine/di/IDisposable.h"
#include "engine/di/ITickable.h"
#include "engine/di/InterfaceList.h"
#include "gameplay/flow/ILevelProgressRecorder.h"
#include "gameplay/levels/ILevelProgressService.h"

namespace snowsling
{

class IPlayerProvider;
struct GameStateChangedEvent;

/// How far along the level the player is during a run (the distance along z from the level's
/// start, never past its finish) and the best distance, read from the stored "best_score". A
/// plain service of the game scene's root scope: it follows the game state over the bus from
/// its construction to its disposal and measures every frame while the state is Play.
class LevelProgressService final : public ILevelProgressService,
                                   public ILevelProgressRecorder,
                                   public engine::ITickable,
                                   public engine::IDisposable
{
public:
    using Inject = engine::Ctor<IPlayerProvider&>;
    using Interfaces = engine::InterfaceList<ILevelProgressService, ILevelProgressRecorder>;

    /// The run settlement's best score, which is the best distance on the current level.
    static constexpr std::string_view BEST_PROGRESS_KEY = "best_score";

    /// Subscribes to GameStateChangedEvent.
    explicit LevelProgressService(IPlayerProvider& playerProvider);
    ~LevelProgressService() override;
    LevelProgressService(const LevelProgressService&) = delete;
    LevelProgressService& operator=(const LevelProgressService&) = delete;

    float ProgressDistance() const override { return _progressDistance; }
    float ProgressNormalized() const override { return _progressNormalized; }
    int ProgressPercentage() const override;
    float BestDistance() const override { return _bestDistance; }
    /// 0 while the level has no length; never beyond 0..100.
    int BestPercentage() const override;
    void Initialize(float start, float end) override;

    /// Measures while the state is Play, a player is set and the level has a length.
    void Tick() override;
    /// Unsubscribes.
    void Dispose() override;

    /// Progress back to 0.
    void ResetCurrent();
    void SetBestScore(float score) override { _bestDistance = score; }
    /// The level was finished: the best is this run's distance, and the stored best goes to 0
    /// for the next level.
    void Finish() override;
    /// After a finish, every return to Menu reads the best back from storage.
    void MenuAfterFinish();
    /// Best = this run's distance, stored. Nothing in the game calls it.
    void GameOver();

private:
    void OnGameStateChanged(const GameStateChangedEvent& event);
    void Unsubscribe();

    IPlayerProvider& _playerProvider;
    float _startValue = 0.0f;
    float _totalDistance = 0.0f;
    bool _isActive = false;
    bool _isFinished = false;
    bool _subscribed = false;
    float _progressDistance = 0.0f;
    float _progressNormalized = 0.0f;
    float _bestDistance = 0.0f;
};

}
