/*
 * Measures the player's distance along z from the level start on each Tick while the game is in
 * the Play state, which it learns from the event bus. Initialize has to supply the start and end
 * first, since Tick does nothing while the total distance is 0. The best distance is held in
 * memory and in LocalStorage.
 */
#include "gameplay/levels/LevelProgressService.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Vector3.h"
#include "events/EventBus.h"
#include "events/GameStateChangedEvent.h"
#include "foundation/services/IPlayerEntity.h"
#include "foundation/services/IPlayerProvider.h"
#include "foundation/storage/LocalStorage.h"

namespace snowsling
{
namespace
{

int FloorPercent(float ratio)
{
    // Rounding down keeps 100 for a full ratio: 0.999 gives 99. The clamp covers a stored best
    // longer than this level, so 300 of 200 gives 100.
    return static_cast<int>(std::floor(std::clamp(ratio, 0.0f, 1.0f) * 100.0f));
}

}

LevelProgressService::LevelProgressService(IPlayerProvider& playerProvider) : _playerProvider(playerProvider)
{
    EventBus<>::Register(Bind<&LevelProgressService::OnGameStateChanged>(this));
    _subscribed = true;
}

LevelProgressService::~LevelProgressService()
{
    Unsubscribe();
}

int LevelProgressService::ProgressPercentage() const
{
    return FloorPercent(_progressNormalized);
}

int LevelProgressService::BestPercentage() const
{
    // Before the first level load, or on a level whose start is its finish, there is nothing
    // to divide by: no best percentage rather than infinity.
    if (_totalDistance <= 0.0f)
        return 0;
    return FloorPercent(_bestDistance / _totalDistance);
}

void LevelProgressService::Initialize(float start, float end)
{
    _startValue = start;
    // The absolute value lets a level run towards negative z: start 50 and end -150 give 200.
    _totalDistance = std::fabs(end - start);
    _progressDistance = 0.0f;
    _progressNormalized = 0.0f;
    _bestDistance = LocalStorage::GetFloat(BEST_PROGRESS_KEY, 0.0f);
}

void LevelProgressService::Tick()
{
    if (!_isActive || _totalDistance <= 0.0f)
        return;
    IPlayerEntity* player = _playerProvider.Player();
    if (player == nullptr)
        return;
    // Capped at the total, so overshooting the finish keeps the normalized value at 1.
    const float distance = std::min(std::fabs(player->Position().z - _startValue), _totalDistance);
    _progressDistance = distance;
    _progressNormalized = distance / _totalDistance;
}

void LevelProgressService::Dispose()
{
    Unsubscribe();
}

void LevelProgressService::ResetCurrent()
{
    _progressDistance = 0.0f;
    _progressNormalized = 0.0f;
}

void LevelProgressService::Finish()
{
    // Memory keeps the finished distance while storage goes to 0, so BestDistance() still reports
    // it until the stored value is read again.
    _bestDistance = _progressDistance;
    LocalStorage::SetFloat(BEST_PROGRESS_KEY, 0.0f);
    _isFinished = true;
}

void LevelProgressService::MenuAfterFinish()
{
    if (_isFinished)
        _bestDistance = LocalStorage::GetFloat(BEST_PROGRESS_KEY, 0.0f);
}

void LevelProgressService::GameOver()
{
    _bestDistance = _progressDistance;
    LocalStorage::SetFloat(BEST_PROGRESS_KEY, _bestDistance);
}

void LevelProgressService::OnGameStateChanged(const GameStateChangedEvent& event)
{
    _isActive = event.state == GameState::Play;
    if (event.state == GameState::Menu)
        MenuAfterFinish();
}

void LevelProgressService::Unsubscribe()
{
    // The destructor and Dispose() both come here; the flag makes the second call do nothing.
    if (!_subscribed)
        return;
    _subscribed = false;
    EventBus<>::Deregister(Bind<&LevelProgressService::OnGameStateChanged>(this));
}

}
