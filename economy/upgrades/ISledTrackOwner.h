#pragma once

#include <memory>

namespace snowsling
{

class UpgradePrefsInt;

/// The vehicle whose car track the rocket booster follows: gameplay's player controller
/// implements it (its `SledSO`), since the economy sits below gameplay and cannot name it.
class ISledTrackOwner
{
public:
    virtual ~ISledTrackOwner() = default;
    /// The vehicle's car upgrade track; null while it has none.
    virtual std::shared_ptr<UpgradePrefsInt> SledSO() const = 0;
};

}
