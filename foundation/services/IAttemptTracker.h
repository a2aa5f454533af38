#pragma once

namespace snowsling
{

/// Counts of runs started ("attempts") on the current level, its current part and overall.
class IAttemptTracker
{
public:
    virtual ~IAttemptTracker() = default;
    virtual int CurrentMiniLevelAttempts() const = 0;
    virtual int CurrentLevelAttempts() const = 0;
    virtual int TotalAttempts() const = 0;
    /// Both current counts to 0, stored at once. The total stays.
    virtual void ResetCurrentAttempts() = 0;
    /// The part-of-level count to 0, stored at once.
    virtual void ResetCurrentMiniAttempts() = 0;
};

}
