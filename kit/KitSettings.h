#pragma once

#include "kit/YRBPrivacySettings.h"

namespace kit
{

/// What the next advert of a kind does, and how a shown advert ended.
enum class AdOutcome
{
    /// Shown to its end (a rewarded video earns its reward).
    Shown,
    /// None available: the kit refuses at once.
    NotReady,
    /// Shown but closed early (a rewarded video earns nothing).
    Failed
};

/// How the stand-in kit answers. Tests set the process-wide instance directly; at Setup,
/// "kit_settings.json" in the data folder overrides the keys it holds. Reset to these
/// defaults by engine::ResetAllStatics.
struct KitSettings
{
    AdOutcome rewarded = AdOutcome::Shown;
    AdOutcome interstitial = AdOutcome::Shown;
    ConsentType consent = ConsentType::PA;
    /// Real (unscaled) seconds an accepted advert stays open; it closes in the first frame after.
    double adSeconds = 0.0;
    /// Makes YRBCore::Setup throw KitError.
    bool failSetup = false;

    /// The settings in use (mutable).
    static KitSettings& Current();
};

}
