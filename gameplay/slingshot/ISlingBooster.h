#pragma once

namespace snowsling
{

/// The sling magic booster as the slingshot reads it; the economy's magic boosters answer for
/// it once they exist. Without one the booster counts as inactive, multiplier 1.
class ISlingBooster
{
public:
    virtual ~ISlingBooster() = default;
    virtual bool IsActive() const = 0;
    /// The configured launch multiplier, whether or not the booster is active.
    virtual float LaunchMultiplier() const = 0;
};

}
