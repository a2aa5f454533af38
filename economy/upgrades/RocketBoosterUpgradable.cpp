/*
 * Keeps the current booster tier's rockets on the markers carried by the car tier on show. Booster
 * changes arrive through OnLevelSet and car changes through the signal connected in Awake; both
 * lead to SetRocketPositions. It reads both tiers afresh on each call and stores no markers, so it
 * can run at any time and does nothing until both tiers exist.
 */
#include "economy/upgrades/RocketBoosterUpgradable.h"

#include "economy/upgrades/UpgradePrefsInt.h"
#include "engine/async/Async.h"
#include "engine/async/DestroyCancellation.h"
#include "events/EventBus.h"
#include "events/UpgradeLevelUpEvent.h"

namespace snowsling
{

void RocketBoosterUpgradable::Awake()
{
    const ISledTrackOwner* vehicle = playerController.TryGet();
    std::shared_ptr<UpgradePrefsInt> track = vehicle != nullptr ? vehicle->SledSO() : nullptr;
    if (track == nullptr)
        engine::Debug::LogWarning(
            "[RocketBoosterUpgradable] " + gameObject().name() +
            ": no vehicle car track to follow; the rockets are seated only on tier changes");
    else
        _carUpgraded = track->OnUpgraded.Connect([this](int level, int indexInCycle, int cycleSize) {
            OnCarUpgrade(level, indexInCycle, cycleSize);
        });
    SetRocketPositions();
}

void RocketBoosterUpgradable::OnEnable()
{
    SetRocketPositions();
}

void RocketBoosterUpgradable::OnDestroy()
{
    // The handler captures a bare this and the track is shared, so the link must be cut before
    // this object goes away.
    _carUpgraded.Disconnect();
}

void RocketBoosterUpgradable::ResetRockets()
{
    if (RocketBoosterUpgradeInfo* current = CurrentUpgrade())
        current->ResetRockets();
    for (const engine::Ref<RocketBoosterUpgradeInfo>& tier : Upgrades())
        if (RocketBoosterUpgradeInfo* live = tier.TryGet())
            live->ResetRockets();
}

void RocketBoosterUpgradable::OnLevelUp(RocketBoosterUpgradeInfo& tier)
{
    // SetLevel calls this before OnLevelSet, so CurrentUpgrade still gives the previous tier when
    // the event is raised.
    EventBus<UpgradeLevelUpEvent>::Raise(UpgradeLevelUpEvent(&tier, {}, nullptr));
}

void RocketBoosterUpgradable::OnLevelSet(RocketBoosterUpgradeInfo& tier)
{
    _currentUpgrade = engine::Ref<RocketBoosterUpgradeInfo>(&tier);
    SetRocketPositions();
}

void RocketBoosterUpgradable::OnCarUpgrade(int level, int /*indexInCycle*/, int /*cycleSize*/)
{
    // With hullLevel 15, reaching 15 waits, while 14 or 16 seats the rockets at once.
    if (level == hullLevel)
        SetRocketPositionsLater(engine::GetCancellationTokenOnDestroy(*this)).Forget();
    else
        SetRocketPositions();
}

void RocketBoosterUpgradable::SetRocketPositions()
{
    RocketBoosterUpgradeInfo* current = CurrentUpgrade();
    const ICarTierProvider* sledModule = _playerSledModule.TryGet();
    UpgradeInfo* car = sledModule != nullptr ? sledModule->CurrentUpgradeInfo() : nullptr;
    if (current == nullptr || car == nullptr)
        return;
    current->SetInitialPositions(car->RocketBoosterPositions);
}

engine::Task<> RocketBoosterUpgradable::SetRocketPositionsLater(engine::CancellationToken token)
{
    // The car tier is looked up after the wait, so the rockets get the markers of the car shown by
    // then.
    co_await engine::Async::Delay(kHullReseatDelay, engine::TimeKind::Scaled, token);
    SetRocketPositions();
}

}
