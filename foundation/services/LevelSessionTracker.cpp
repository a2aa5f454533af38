/*
 * Counts at most one game start per initialisation, in local storage under a key built from the
 * overall level number. Initialize puts a handler on the event bus; the first level load fires it,
 * and it leaves the bus before adding to the count. The getters read storage afresh and share
 * KeyFor with the handler, so they see a new count at once.
 */
#include "foundation/services/LevelSessionTracker.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "events/EventBus.h"
#include "events/LevelLoadingEndEvent.h"
#include "foundation/services/ILevelsProgressionTracker.h"
#include "foundation/storage/LocalStorage.h"

namespace snowsling
{

LevelSessionTracker::LevelSessionTracker(ILevelsProgressionTracker& levelsProgressionTracker)
    : _levelsProgressionTracker(levelsProgressionTracker)
{
}

LevelSessionTracker::~LevelSessionTracker()
{
    // A tracker the container never disposed must not stay on the bus.
    Unsubscribe();
}

void LevelSessionTracker::Initialize()
{
    EventBus<>::Register(Bind<&LevelSessionTracker::OnLevelLoadingEnd>(this), 0);
    _subscribed = true;
}

void LevelSessionTracker::Dispose()
{
    Unsubscribe();
}

void LevelSessionTracker::Unsubscribe()
{
    if (!_subscribed)
        return;
    EventBus<>::Deregister(Bind<&LevelSessionTracker::OnLevelLoadingEnd>(this));
    _subscribed = false;
}

void LevelSessionTracker::OnLevelLoadingEnd(const LevelLoadingEndEvent&)
{
    // Leaving the bus first makes the handler one-shot: a second level load in the same run is not
    // counted.
    Unsubscribe();
    const std::string key = KeyFor(_levelsProgressionTracker.OverallLevelNumber());
    const int count = LocalStorage::GetInt(key);
    // A count already at INT_MAX stays there, since adding 1 would overflow.
    LocalStorage::SetInt(key, count == INT_MAX ? count : count + 1);
}

std::string LevelSessionTracker::KeyFor(int levelNumber)
{
    return std::string(KEY_PREFIX) + std::to_string(levelNumber);
}

int LevelSessionTracker::GetSessionsOnLevel(int levelNumber) const
{
    return LocalStorage::GetInt(KeyFor(levelNumber));
}

int LevelSessionTracker::GetSessionsFromLevel(int fromLevel) const
{
    const int current = _levelsProgressionTracker.OverallLevelNumber();
    // Counts are only ever stored for level numbers from 1, so nothing below 1 needs reading.
    std::int64_t sum = 0;
    for (int level = std::max(fromLevel, 1); level <= current; ++level)
    {
        sum += GetSessionsOnLevel(level);
        // When the current level is INT_MAX, ++level would overflow before the loop condition
        // could end the loop.
        if (level == INT_MAX)
            break;
    }
    // Two levels with 2,000,000,000 starts each sum to 4,000,000,000 in 64 bits and come back as
    // INT_MAX, not as a wrapped negative number.
    return static_cast<int>(std::clamp<std::int64_t>(sum, INT_MIN, INT_MAX));
}

}
