#pragma once

#include "engine/math/Vector3.h"

namespace snowsling
{

class LevelController;

/// The level sequence: which level is loaded, how many there are, and moving along them.
/// Implemented by LevelsManager, which also answers for ILevelsProgressionTracker.
class ILevelsManager
{
public:
    virtual ~ILevelsManager() = default;

    /// The level loaded last; null before the first load ends, while a load replaces the level,
    /// and after a load that yielded no level.
    virtual LevelController* CurrentLevel() const = 0;
    /// Length of the level order.
    virtual int LevelsCount() const = 0;
    /// Resets the current level's finish effects.
    virtual void Restart() = 0;
    /// Plays the current level's finish effects where the vehicle crossed.
    virtual void Finish(const engine::Vector3& position) = 0;
    /// Moves the stored "level" on by one; with `reload`, loads it at once.
    virtual void NextLevel(bool reload) = 0;
    /// Moves the stored "level" back by one; with `reload`, loads it at once.
    virtual void PrevLevel(bool reload) = 0;
    /// Loads the level at the stored "level".
    virtual void LoadLevel() = 0;
    /// Stores "level" = levelIndex, raises LevelChangedEvent and starts loading it.
    virtual void LoadLevel(int levelIndex) = 0;
};

}
