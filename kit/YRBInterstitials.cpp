#include "kit/YRBInterstitials.h"

#include <string>

#include "engine/core/Debug.h"
#include "kit/KitState.h"

namespace kit
{

std::string_view InterstitialLocationName(InterstitialLocation location)
{
    switch (location)
    {
    case InterstitialLocation::Unknown:
        return "Unknown";
    }
    return "Unknown";
}

bool YRBInterstitials::Show(InterstitialLocation location, std::function<void()> onContinue)
{
    detail::KitState::Data& data = detail::State().data;
    if (data.settings.interstitial == AdOutcome::NotReady || data.advertOpen)
    {
        // Callers count on the close callback having run by the time false comes back.
        if (onContinue)
            engine::Guarded(onContinue);
        return false;
    }
    // Without a reward to lose, an interstitial that fails just closes: the game goes on as after
    // a shown one.
    data.adverts.push_back({KitRecorder::AdKind::Interstitial,
                            std::string(InterstitialLocationName(location)), data.settings.interstitial});
    detail::OpenAdvertUntilClosed(data.settings.adSeconds, std::move(onContinue));
    return true;
}

}
