#pragma once

#include "economy/upgrades/ICarTierProvider.h"
#include "economy/upgrades/ISledTrackOwner.h"
#include "economy/upgrades/RocketBoosterUpgradeInfo.h"
#include "economy/upgrades/Upgradable.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

namespace snowsling
{

/// The rocket booster's visual tiers on the vehicle. Besides showing the tier of the booster
/// level it keeps the current tier's rockets seated on the markers of the car tier shown now:
/// at creation, when enabled, when a tier is set and whenever the car track changes (at the
/// hull level 1.25 s later, once the level-up presentation has shown the new car).
///
/// `playerController` and `_playerSledModule` are set before the object wakes (a template's
/// builder, or a creation batch): the track is subscribed in Awake. A rise of the booster tier
/// is announced on the bus (UpgradeLevelUpEvent with no title and no camera). Game thread only.
class RocketBoosterUpgradable final : public Upgradable<RocketBoosterUpgradeInfo>
{
public:
    /// Seconds between reaching `hullLevel` and re-seating the rockets.
    static constexpr float kHullReseatDelay = 1.25f;

    /// The booster tier last set, or null.
    RocketBoosterUpgradeInfo* CurrentUpgrade() const { return _currentUpgrade.TryGet(); }
    /// Re-seats the current tier's rockets, then every tier's.
    void ResetRockets();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    engine::Ref<ISledTrackOwner> playerController;
    /// The sled level at which the rockets are re-seated late.
    int hullLevel = 15;
    engine::Ref<ICarTierProvider> _playerSledModule;

protected:
    void OnLevelUp(RocketBoosterUpgradeInfo& tier) override;
    void OnLevelSet(RocketBoosterUpgradeInfo& tier) override;

private:
    void OnCarUpgrade(int level, int indexInCycle, int cycleSize);
    void SetRocketPositions();
    engine::Task<> SetRocketPositionsLater(engine::CancellationToken token);

    engine::Ref<RocketBoosterUpgradeInfo> _currentUpgrade;
    engine::Connection _carUpgraded;
};

}
