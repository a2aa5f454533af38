#pragma once

#include <string_view>

#include "engine/di/Ctor.h"
#include "engine/di/IDisposable.h"
#include "engine/di/IStartable.h"
#include "engine/di/InterfaceList.h"
#include "foundation/services/IAttemptTracker.h"

namespace snowsling
{

class ILevelsProgressionTracker;
struct GameStateChangedEvent;

/// Counts attempts: every GameStateChangedEvent entering Play adds one to the current level's
/// count, to the count of its current part and to the total. The current counts belong to the
/// level index stored under KEY_LAST_PLAYED_INDEX and restart at 0 when the level index differs.
/// Counts saturate at the largest int.
class AttemptTracker final : public IAttemptTracker, public engine::IStartable, public engine::IDisposable
{
public:
    using Inject = engine::Ctor<ILevelsProgressionTracker&>;
    using Interfaces = engine::InterfaceList<IAttemptTracker>;

    static constexpr std::string_view KEY_CURRENT_LVL_ATTEMPTS = "a_try";
    static constexpr std::string_view KEY_CURRENT_MINI_LVL_ATTEMPTS = "a_mini_try";
    /// Not "prev_level": the game manager keeps its own value under that key.
    static constexpr std::string_view KEY_LAST_PLAYED_INDEX = "attempt_prev_level";
    static constexpr std::string_view KEY_TOTAL_ATTEMPTS = "o_try";

    /// Reads the stored counts (resetting the current ones when the level index moved).
    explicit AttemptTracker(ILevelsProgressionTracker& levelsProgressionTracker);
    ~AttemptTracker() override;
    AttemptTracker(const AttemptTracker&) = delete;
    AttemptTracker& operator=(const AttemptTracker&) = delete;

    /// Subscribes to GameStateChangedEvent (priority 0).
    void Start() override;
    /// Unsubscribes.
    void Dispose() override;

    int CurrentMiniLevelAttempts() const override { return _currentMiniLevelAttempts; }
    int CurrentLevelAttempts() const override { return _currentLevelAttempts; }
    int TotalAttempts() const override { return _totalAttempts; }
    void ResetCurrentAttempts() override;
    void ResetCurrentMiniAttempts() override;

private:
    struct CurrentCounts
    {
        int level = 0;
        int mini = 0;
    };

    CurrentCounts ReadCurrentCounts() const;
    void OnGameStateChanged(const GameStateChangedEvent& event);

    ILevelsProgressionTracker& _levelsProgressionTracker;
    int _currentMiniLevelAttempts = 0;
    int _currentLevelAttempts = 0;
    int _totalAttempts = 0;
};

}
