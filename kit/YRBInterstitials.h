#pragma once

#include <functional>
#include <string_view>

namespace kit
{

enum class InterstitialLocation
{
    Unknown
};

/// "Unknown".
std::string_view InterstitialLocationName(InterstitialLocation location);

/// Full-screen adverts without a reward.
struct YRBInterstitials
{
    /// Accepted (setting "shown" or "failed", and no advert open): returns true, and `onContinue`
    /// runs when the advert closes, in the Update stage of the first frame after
    /// KitSettings::adSeconds of real time (never inside this call). Refused ("not_ready", or an
    /// advert of either kind already open): `onContinue` runs at once, inside this call, then
    /// false is returned.
    static bool Show(InterstitialLocation location, std::function<void()> onContinue);
};

}
