#pragma once

namespace snowsling
{

/// What the run settlement tells the level progress service (LevelProgressService implements
/// it beside ILevelProgressService, whose other readers need none of this).
class ILevelProgressRecorder
{
public:
    virtual ~ILevelProgressRecorder() = default;
    /// A new best distance of the current level.
    virtual void SetBestScore(float score) = 0;
    /// The level was finished: the stored best goes back to 0 for the next level.
    virtual void Finish() = 0;
};

}
