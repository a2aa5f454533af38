#pragma once

#include <functional>
#include <string>

namespace kit
{

/// Adverts that earn the player a reward.
struct YRBRewardedAds
{
    /// False only when the setting is "not_ready".
    static bool IsReady();
    /// Accepted (setting "shown" or "failed", and no advert open): returns true, and `onResult`
    /// runs when the video closes (see YRBInterstitials::Show for when) with true for "shown"
    /// and false for "failed". Refused ("not_ready", or an advert already open):
    /// `onResult(false)` runs at once, inside this call, then false is returned.
    static bool Show(std::string location, std::function<void(bool)> onResult);
};

}
