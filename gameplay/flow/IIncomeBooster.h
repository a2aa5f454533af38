#pragma once

namespace snowsling
{

/// The income magic booster as the run settlement reads it; the economy's magic boosters
/// answer for it once they exist. Without one the booster counts as inactive, multiplier 1.
class IIncomeBooster
{
public:
    virtual ~IIncomeBooster() = default;
    virtual bool IsActive() const = 0;
    /// The configured income multiplier, whether or not the booster is active.
    virtual float IncomeMultiplier() const = 0;
};

}
