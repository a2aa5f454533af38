/*
 * Counts entries into the Play state and stores the counts on every change. The constructor loads
 * them, Start puts the handler on the event bus, and Dispose or the destructor takes it off. A
 * change of level is noticed only in ReadCurrentCounts, which the constructor and the handler
 * call; between those calls the getters return the members as last set.
 */
#include "foundation/services/AttemptTracker.h"

#include <climits>

#include "events/EventBus.h"
#include "events/GameStateChangedEvent.h"
#include "foundation/services/ILevelsProgressionTracker.h"
#include "foundation/storage/LocalStorage.h"

namespace snowsling
{

namespace
{

int Increment(int value)
{
    // Adding one to INT_MAX would be signed overflow, which is undefined behaviour.
    return value == INT_MAX ? value : value + 1;
}

}

AttemptTracker::AttemptTracker(ILevelsProgressionTracker& levelsProgressionTracker)
    : _levelsProgressionTracker(levelsProgressionTracker)
{
    const CurrentCounts current = ReadCurrentCounts();
    _currentLevelAttempts = current.level;
    _currentMiniLevelAttempts = current.mini;
    _totalAttempts = LocalStorage::GetInt(KEY_TOTAL_ATTEMPTS, 0);
}

AttemptTracker::~AttemptTracker()
{
    // A tracker the container never disposed must not stay on the bus.
    EventBus<>::Deregister(Bind<&AttemptTracker::OnGameStateChanged>(this));
}

void AttemptTracker::Start()
{
    EventBus<>::Register(Bind<&AttemptTracker::OnGameStateChanged>(this), 0);
}

void AttemptTracker::Dispose()
{
    EventBus<>::Deregister(Bind<&AttemptTracker::OnGameStateChanged>(this));
}

AttemptTracker::CurrentCounts AttemptTracker::ReadCurrentCounts() const
{
    const int levelIndex = _levelsProgressionTracker.LevelIndex();
    // Although const, this writes to storage when the index differs. With 4 stored and the level
    // now 5, it stores 5, zeroes both counts and returns zeros, so the handler then makes each 1.
    if (LocalStorage::GetInt(KEY_LAST_PLAYED_INDEX, -1) != levelIndex)
    {
        LocalStorage::SetInt(KEY_LAST_PLAYED_INDEX, levelIndex);
        LocalStorage::SetInt(KEY_CURRENT_LVL_ATTEMPTS, 0);
        LocalStorage::SetInt(KEY_CURRENT_MINI_LVL_ATTEMPTS, 0);
        return {};
    }
    return {LocalStorage::GetInt(KEY_CURRENT_LVL_ATTEMPTS, 0),
            LocalStorage::GetInt(KEY_CURRENT_MINI_LVL_ATTEMPTS, 0)};
}

void AttemptTracker::OnGameStateChanged(const GameStateChangedEvent& event)
{
    if (event.state != GameState::Play)
        return;
    // Read before counting, so that the first attempt on a new level starts from 0.
    const CurrentCounts current = ReadCurrentCounts();
    _currentMiniLevelAttempts = Increment(current.mini);
    _currentLevelAttempts = Increment(current.level);
    _totalAttempts = Increment(_totalAttempts);
    LocalStorage::SetInt(KEY_CURRENT_LVL_ATTEMPTS, _currentLevelAttempts);
    LocalStorage::SetInt(KEY_CURRENT_MINI_LVL_ATTEMPTS, _currentMiniLevelAttempts);
    LocalStorage::SetInt(KEY_TOTAL_ATTEMPTS, _totalAttempts);
}

void AttemptTracker::ResetCurrentAttempts()
{
    _currentLevelAttempts = 0;
    _currentMiniLevelAttempts = 0;
    // Storage must be zeroed along with the members, since the next Play event counts on from the
    // stored values.
    LocalStorage::SetInt(KEY_CURRENT_LVL_ATTEMPTS, 0);
    LocalStorage::SetInt(KEY_CURRENT_MINI_LVL_ATTEMPTS, 0);
}

void AttemptTracker::ResetCurrentMiniAttempts()
{
    _currentMiniLevelAttempts = 0;
    LocalStorage::SetInt(KEY_CURRENT_MINI_LVL_ATTEMPTS, 0);
}

}
