#pragma once

namespace snowsling
{

/// Where the player stands in the level sequence. Implemented by the levels manager.
class ILevelsProgressionTracker
{
public:
    virtual ~ILevelsProgressionTracker() = default;
    /// The level counter over the whole game (the stored "level"), from 0; never wraps.
    virtual int OverallLevelIndex() const = 0;
    /// OverallLevelIndex() + 1 unless overridden.
    virtual int OverallLevelNumber() const { return OverallLevelIndex() + 1; }
    /// The position in the level order, from 0.
    virtual int LevelIndex() const = 0;
    /// LevelIndex() + 1 unless overridden.
    virtual int LevelNumber() const { return LevelIndex() + 1; }
};

}
