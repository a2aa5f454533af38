#pragma once

namespace snowsling
{

/// How many game starts began on each level.
class ILevelSessionTracker
{
public:
    virtual ~ILevelSessionTracker() = default;
    /// Game starts whose first loaded level had this overall level number (from 1); 0 when none.
    virtual int GetSessionsOnLevel(int levelNumber) const = 0;
    /// The sum of GetSessionsOnLevel from `fromLevel` up to the current overall level number, both
    /// included; 0 when `fromLevel` is past the current one.
    virtual int GetSessionsFromLevel(int fromLevel) const = 0;
};

}
