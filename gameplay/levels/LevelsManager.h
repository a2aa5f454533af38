#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/di/Injectable.h"
#include "engine/di/InterfaceList.h"
#include "foundation/services/ILevelsProgressionTracker.h"
#include "gameplay/levels/ILevelProgressService.h"
#include "gameplay/levels/ILevelsManager.h"

namespace snowsling
{

class LevelController;
class LevelLoadingScreen;
class RemoteLevelOrderProvider;

/// Knows which level the player is on (the stored "level", an overall index that wraps around
/// the level order), loads it and replaces it. On its first frame it loads the stored level,
/// and again whenever local storage is cleared. Every load shows the curtain, announces itself
/// on the bus (LevelLoadingStartEvent, then LevelLoadingEndEvent once the level stands and the
/// level progress is initialised) and ends with the curtain hidden.
///
/// Loads are serialised: a LoadLevel while one runs waits for it, and of several such requests
/// only the latest runs, so the world never holds two levels and no level is unloaded twice.
/// A load that yields no level logs it and leaves the game without a level (CurrentLevel null,
/// curtain up, no end event); a later load may still succeed.
///
/// The variants say how a level is loaded and unloaded (LoadLevelAsync, UnloadLevelAsync).
class LevelsManager : public engine::Behaviour,
                      public engine::Injectable<LevelsManager>,
                      public ILevelsManager,
                      public ILevelsProgressionTracker
{
public:
    using Interfaces = engine::InterfaceList<ILevelsManager, ILevelsProgressionTracker>;

    /// Stored int: the overall level index (default 0).
    static constexpr std::string_view LEVEL_KEY = "level";

    void Construct(ILevelProgressService& progressService);

    LevelController* CurrentLevel() const override { return _currentLevel.TryGet(); }
    /// Length of the level order (0 without an order provider).
    int LevelsCount() const override;
    void Restart() override;
    void Finish(const engine::Vector3& position) override;
    void NextLevel(bool reload) override;
    void PrevLevel(bool reload) override;
    void LoadLevel() override;
    void LoadLevel(int levelIndex) override;

    /// The index asked for by the last load.
    int OverallLevelIndex() const override { return _overallLevelIndex; }
    /// Its position in the level order.
    int LevelIndex() const override { return _levelIndex; }
    /// The order's name at LevelIndex().
    std::string ActualLevelName() const;

    /// Whether a load is running (requests made meanwhile wait for it).
    bool IsLoading() const { return _loading; }

    /// Set by the scene builder before the manager's first frame.
    void SetLoadingScreen(LevelLoadingScreen* loadingScreen);
    void SetLevelOrderProvider(RemoteLevelOrderProvider* levelOrderProvider);
    RemoteLevelOrderProvider* LevelOrderProvider() const { return _levelOrderProvider.TryGet(); }
    LevelLoadingScreen* LoadingScreen() const { return _loadingScreen.TryGet(); }

    /// The position of overall index `index` in an order of `count` levels: index wrapped into
    /// 0..count-1 (-1 is the last). An empty order gives 0 with a warning.
    static int WrapLevelIndex(int index, int count);

protected:
    void Start() override;
    void OnDestroy() override;

    /// Shows the curtain, raises LevelLoadingStartEvent and brings the level at position
    /// `actualIndex` into the world; completes with its controller, or null when there is none.
    virtual engine::Task<LevelController*> LoadLevelAsync(int index, int actualIndex) = 0;
    /// Takes `level` out of the world.
    virtual engine::Task<> UnloadLevelAsync(LevelController& level) = 0;

    /// Cancelled when the manager goes: every wait of a load passes it.
    engine::CancellationToken LifetimeToken();
    /// Shows the curtain at once and raises LevelLoadingStartEvent: the first steps of every
    /// variant's load.
    void BeginLoading(int index, int actualIndex);

private:
    void RequestLoad(int index);
    engine::Task<> RunLoads(int index);
    engine::Task<> Load(int index, engine::CancellationToken token);

    engine::Ref<LevelLoadingScreen> _loadingScreen;
    engine::Ref<RemoteLevelOrderProvider> _levelOrderProvider;
    engine::Ref<LevelController> _currentLevel;
    int _overallLevelIndex = 0;
    int _levelIndex = 0;
    ILevelProgressService* _progressService = nullptr;
    bool _loading = false;
    std::optional<int> _pendingIndex;
    engine::Connection _clearedConnection;
};

}
