/*
 * Answers rewarded advert requests from the outcome set in the shared kit state, either refusing
 * at once or recording the advert and leaving its result for closing time.
 */
#include "kit/YRBRewardedAds.h"

#include "engine/core/Debug.h"
#include "kit/KitState.h"

namespace kit
{

bool YRBRewardedAds::IsReady()
{
    return detail::State().data.settings.rewarded != AdOutcome::NotReady;
}

bool YRBRewardedAds::Show(std::string location, std::function<void(bool)> onResult)
{
    detail::KitState::Data& data = detail::State().data;
    if (data.settings.rewarded == AdOutcome::NotReady || data.advertOpen)
    {
        if (onResult)
            engine::Guarded([&] { onResult(false); });
        return false;
    }
    // Decided now and captured by value, so a settings change while the advert is open cannot
    // alter the result.
    const bool rewarded = data.settings.rewarded == AdOutcome::Shown;
    data.adverts.push_back({KitRecorder::AdKind::Rewarded, std::move(location), data.settings.rewarded});
    detail::OpenAdvertUntilClosed(data.settings.adSeconds, [onResult = std::move(onResult), rewarded] {
        if (onResult)
            onResult(rewarded);
    });
    return true;
}

}
