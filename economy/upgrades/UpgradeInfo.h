#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

namespace engine
{
class Transform;
class VirtualCamera;
}

namespace snowsling
{

class CarUpgradeEffect;

/// One visual tier of an upgradable object: a child object of its tiers holder. The owner shows
/// exactly one tier; showing a tier hides the one shown before it (`_prev`) and, with effects,
/// plays its reveal effects and those of the tiers jumped over on the way to it.
class UpgradeInfo : public engine::Behaviour
{
public:
    /// Calls OnPreApply(); the level-up presentation runs it 0.25 s after the announcement.
    void PreApply() { OnPreApply(); }
    /// Hides (false) or shows (true) the tier. Showing first hides `_prev` (OnHide(fx), then its
    /// SetActive(false, true)), activates this object, raises OnApplied(fx), calls OnApply(fx)
    /// and, with fx, plays for every part of the skipped tiers every reveal effect below this tier
    /// (inactive ones included) whose object has the same name. The skipped list is cleared.
    void SetActive(bool value, bool fx);
    /// Records all[from] up to, not including, all[to] as skipped (indices clamped to `all`).
    void SetSkippedUpgrades(const std::vector<UpgradeInfo*>& all, int from, int to);
    void SetPrevUpgrade(UpgradeInfo* prev) { _prev = engine::Ref<UpgradeInfo>(prev); }
    UpgradeInfo* PrevUpgrade() const { return _prev.TryGet(); }
    std::vector<UpgradeInfo*> SkippedUpgrades() const;

    /// (fx) after the tier is shown, before OnApply.
    engine::Signal<bool> OnApplied;

    /// The level-up title unless the announcement carries its own.
    std::string Name;
    engine::Ref<engine::VirtualCamera> Camera;
    engine::Ref<engine::VirtualCamera> AllWheelsCamera;
    std::vector<engine::Ref<engine::Transform>> RocketBoosterPositions;
    std::vector<engine::Ref<CarUpgradeEffect>> carUpgradeEffects;

protected:
    virtual void OnPreApply() {}
    /// Default: with fx, plays every effect of carUpgradeEffects.
    virtual void OnApply(bool fx);
    virtual void OnHide(bool /*fx*/) {}

private:
    engine::Ref<UpgradeInfo> _prev;
    std::vector<engine::Ref<UpgradeInfo>> _skipped;
};

}
