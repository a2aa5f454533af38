#pragma once

namespace snowsling
{

/// How far along the current level the player is in this run, and the best distance, for the
/// progress bar and the analytics.
class ILevelProgressService
{
public:
    virtual ~ILevelProgressService() = default;

    virtual float ProgressDistance() const = 0;
    /// 0..1.
    virtual float ProgressNormalized() const = 0;
    /// floor(ProgressNormalized() x 100).
    virtual int ProgressPercentage() const = 0;
    virtual float BestDistance() const = 0;
    /// floor(BestDistance() / total distance x 100).
    virtual int BestPercentage() const = 0;
    /// At every level load: the z where the level starts and the z of its finish line.
    virtual void Initialize(float start, float end) = 0;
};

}
