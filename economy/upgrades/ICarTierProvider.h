#pragma once

namespace snowsling
{

class UpgradeInfo;

/// Gives the car tier shown on the vehicle now: gameplay's sled module implements it (its
/// `CurrentUpgradeInfo`), so the rocket booster can seat its rockets on that car's markers.
class ICarTierProvider
{
public:
    virtual ~ICarTierProvider() = default;
    /// The car model's current tier; null while no car is built.
    virtual UpgradeInfo* CurrentUpgradeInfo() const = 0;
};

}
