#include "gameplay/levels/LevelsManager.h"

#include <exception>
#include <utility>

#include "engine/async/DestroyCancellation.h"
#include "engine/core/Debug.h"
#include "engine/core/ScopeExit.h"
#include "engine/core/text/Format.h"
#include "events/EventBus.h"
#include "events/LevelChangedEvent.h"
#include "events/LevelLoadingEndEvent.h"
#include "events/LevelLoadingStartEvent.h"
#include "foundation/storage/LocalStorage.h"
#include "gameplay/levels/ILevelProgressService.h"
#include "gameplay/levels/LevelController.h"
#include "gameplay/levels/LevelLoadingScreen.h"
#include "gameplay/levels/RemoteLevelOrderProvider.h"

namespace snowsling
{

void LevelsManager::Construct(ILevelProgressService& progressService)
{
    _progressService = &progressService;
}

int LevelsManager::LevelsCount() const
{
    RemoteLevelOrderProvider* provider = _levelOrderProvider.TryGet();
    return provider != nullptr ? provider->LevelsAmount() : 0;
}

void LevelsManager::Restart()
{
    if (LevelController* level = CurrentLevel())
        level->Restart();
}

void LevelsManager::Finish(const engine::Vector3& position)
{
    if (LevelController* level = CurrentLevel())
        level->Finish(position);
}

void LevelsManager::NextLevel(bool reload)
{
    engine::Debug::LogWarning("White screen: LevelManager NextLevel");
    const int level = LocalStorage::GetInt(LEVEL_KEY, 0);
    if (reload)
        LoadLevel(level + 1);
    else
        LocalStorage::SetInt(LEVEL_KEY, level + 1);
}

void LevelsManager::PrevLevel(bool reload)
{
    const int level = LocalStorage::GetInt(LEVEL_KEY, 0);
    if (reload)
        LoadLevel(level - 1);
    else
        LocalStorage::SetInt(LEVEL_KEY, level - 1);
}

void LevelsManager::LoadLevel()
{
    LoadLevel(LocalStorage::GetInt(LEVEL_KEY, 0));
}

void LevelsManager::LoadLevel(int levelIndex)
{
    LocalStorage::SetInt(LEVEL_KEY, levelIndex);
    EventBus<>::Raise(LevelChangedEvent(levelIndex));
    RequestLoad(levelIndex);
}

std::string LevelsManager::ActualLevelName() const
{
    RemoteLevelOrderProvider* provider = _levelOrderProvider.TryGet();
    return provider != nullptr ? provider->GetLevelName(_levelIndex) : std::string();
}

void LevelsManager::SetLoadingScreen(LevelLoadingScreen* loadingScreen)
{
    _loadingScreen = loadingScreen;
}

void LevelsManager::SetLevelOrderProvider(RemoteLevelOrderProvider* levelOrderProvider)
{
    _levelOrderProvider = levelOrderProvider;
}

int LevelsManager::WrapLevelIndex(int index, int count)
{
    if (count <= 0)
    {
        engine::Debug::LogWarning("[LevelsManager] The level order is empty: position 0 is loaded");
        return 0;
    }
    // Integer arithmetic: exact for every index, where the float form loses whole numbers
    // beyond 2^24.
    const int position = index % count;
    return position < 0 ? position + count : position;
}

void LevelsManager::Start()
{
    LoadLevel();
    _clearedConnection = LocalStorage::OnCleared().Connect([this] { LoadLevel(); });
}

void LevelsManager::OnDestroy()
{
    _clearedConnection.Disconnect();
}

engine::CancellationToken LevelsManager::LifetimeToken()
{
    return engine::GetCancellationTokenOnDestroy(*this);
}

void LevelsManager::BeginLoading(int index, int actualIndex)
{
    if (LevelLoadingScreen* loadingScreen = LoadingScreen())
        loadingScreen->Show(true);
    EventBus<>::Raise(LevelLoadingStartEvent(index, actualIndex));
}

void LevelsManager::RequestLoad(int index)
{
    // One load at a time: while one runs, the latest request waits for it (replacing an
    // earlier waiting one). Rejected: a task per request, which let two loads each
    // unload the same level and both leave a level in the world.
    if (_loading)
    {
        _pendingIndex = index;
        return;
    }
    RunLoads(index).Forget();
}

engine::Task<> LevelsManager::RunLoads(int index)
{
    const engine::CancellationToken token = LifetimeToken();
    _loading = true;
    // Also when the manager goes mid-load (the routine then ends without resuming).
    auto idle = engine::ScopeExit([this] { _loading = false; });
    std::optional<int> next = index;
    while (next && IsAlive())
    {
        const int current = *next;
        try
        {
            co_await Load(current, token).WithCancellation(token);
        }
        catch (const engine::AssertionError&)
        {
            throw;
        }
        catch (const std::exception& failure)
        {
            // A failed load is reported and the queue goes on: a later request must not wait
            // for ever behind it.
            engine::Debug::LogException(failure);
        }
        next = std::exchange(_pendingIndex, std::nullopt);
    }
}

engine::Task<> LevelsManager::Load(int index, engine::CancellationToken token)
{
    engine::Debug::LogWarning("White screen: LevelsManager Load async");
    _levelIndex = WrapLevelIndex(index, LevelsCount());
    _overallLevelIndex = index;

    bool instant = false;
    if (LevelController* level = CurrentLevel())
    {
        co_await UnloadLevelAsync(*level).WithCancellation(token);
        _currentLevel.Reset();
        if (!IsAlive())
            co_return;
    }
    else
    {
        instant = true;
    }

    LevelController* loaded = co_await LoadLevelAsync(index, _levelIndex).WithCancellation(token);
    // Destroyed while the level loaded: the token ends this routine only at the end of the
    // frame, and a level announced now would go with the manager.
    if (!IsAlive())
        co_return;
    _currentLevel = loaded;
    if (loaded == nullptr)
    {
        // Nothing to start a run on: the curtain stays up and no end event tells the game a
        // level is there.
        engine::Debug::LogWarning("No level controller");
        engine::Debug::LogError(engine::Format(
            "[LevelsManager] Level {0} (position {1} of the order) could not be loaded; no level is in play",
            index, _levelIndex));
        co_return;
    }

    if (LevelLoadingScreen* loadingScreen = LoadingScreen())
        loadingScreen->Hide(instant);
    if (_progressService != nullptr)
        _progressService->Initialize(loaded->SlingshotPosition().z, loaded->FinishPosition());
    engine::Debug::LogWarning("White screen: LevelsManager Load complete");
    EventBus<>::Raise(LevelLoadingEndEvent(index, _levelIndex));
}

}
