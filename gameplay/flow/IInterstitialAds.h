#pragma once

namespace snowsling
{

/// The advert policy's interstitial as a retry asks for it; the adverts service implements it.
/// The restart goes on at once whatever the answer, so there is no continuation.
class IInterstitialAds
{
public:
    virtual ~IInterstitialAds() = default;
    virtual void Show() = 0;
};

}
