/*
 * Swaps one visual tier for another and plays the reveal effects that go with the change. The
 * owner first records the previous tier and any tiers jumped over, then calls SetActive, which
 * uses both. The skipped list serves a single showing, while the previous tier stays recorded.
 */
#include "economy/upgrades/UpgradeInfo.h"

#include <algorithm>

#include "economy/upgrades/CarUpgradeEffect.h"
#include "engine/core/GameObject.h"

namespace snowsling
{

void UpgradeInfo::SetActive(bool value, bool fx)
{
    if (value)
    {
        // A tier recorded as its own predecessor must not hide itself just before being shown.
        if (UpgradeInfo* prev = _prev.TryGet(); prev != nullptr && prev != this)
        {
            prev->OnHide(fx);
            prev->SetActive(false, true);
        }
    }
    gameObject().SetActive(value);
    // Hiding stops here, so it raises no signal and leaves the skipped list for the next showing.
    if (!value)
        return;
    OnApplied.Invoke(fx);
    OnApply(fx);
    if (fx)
    {
        const std::vector<CarUpgradeEffect*> mine =
            gameObject().GetComponentsInChildren<CarUpgradeEffect>(true);
        for (const engine::Ref<UpgradeInfo>& skippedRef : _skipped)
        {
            const UpgradeInfo* skipped = skippedRef.TryGet();
            if (skipped == nullptr)
                continue;
            // Skipped tiers supply only part names; the effects played are this tier's own, once
            // for each matching part.
            for (const engine::Ref<CarUpgradeEffect>& partRef : skipped->carUpgradeEffects)
                if (const CarUpgradeEffect* part = partRef.TryGet())
                    for (CarUpgradeEffect* effect : mine)
                        if (effect->gameObject().name() == part->gameObject().name())
                            effect->PlayUpgrade();
        }
    }
    _skipped.clear();
}

void UpgradeInfo::SetSkippedUpgrades(const std::vector<UpgradeInfo*>& all, int from, int to)
{
    const int size = static_cast<int>(all.size());
    from = std::clamp(from, 0, size);
    to = std::clamp(to, from, size);
    // A jump from tier 2 to tier 5 arrives as from 3, to 5 and records tiers 3 and 4.
    for (int i = from; i < to; ++i)
        _skipped.emplace_back(all[static_cast<std::size_t>(i)]);
}

std::vector<UpgradeInfo*> UpgradeInfo::SkippedUpgrades() const
{
    std::vector<UpgradeInfo*> skipped;
    for (const engine::Ref<UpgradeInfo>& tier : _skipped)
        if (UpgradeInfo* live = tier.TryGet())
            skipped.push_back(live);
    return skipped;
}

void UpgradeInfo::OnApply(bool fx)
{
    if (!fx)
        return;
    for (const engine::Ref<CarUpgradeEffect>& effect : carUpgradeEffects)
        if (CarUpgradeEffect* live = effect.TryGet())
            live->PlayUpgrade();
}

}
