// The kit's "kit_settings.json" (the input) read at Setup, then the adverts it governs. Properties:
// a Setup asked to fail throws only KitError and leaves the kit not set up; the ready notice comes
// exactly once in the frames after Setup in every case; adverts answer as the settings say: a
// refused advert answers inside Show, an accepted one in a frame once its seconds have passed.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/core/Signal.h"
#include "engine/storage/Files.h"
#include "kit/KitError.h"
#include "kit/KitSettings.h"
#include "kit/YRBAnalytics.h"
#include "kit/YRBCore.h"
#include "kit/YRBInterstitials.h"
#include "kit/YRBPrivacySettings.h"
#include "kit/YRBRewardedAds.h"
#include "tests/fuzz/support/FuzzSession.h"

namespace
{

using kit::AdOutcome;
using snowsling::fuzz::FuzzSession;

// Longer than this the harness does not wait for an advert to close (it would only count frames).
constexpr double kLongestWait = 2.0;

/// True when the advert is still open (the kit then refuses any other).
bool CheckRewarded(const kit::KitSettings& settings)
{
    std::optional<bool> result;
    const bool shown = kit::YRBRewardedAds::Show("fuzz", [&result](bool rewarded) { result = rewarded; });
    FUZZ_CHECK(shown == (settings.rewarded != AdOutcome::NotReady));
    FUZZ_CHECK(shown != result.has_value());
    if (!shown)
        return false;
    if (settings.adSeconds > kLongestWait)
        return true;
    FuzzSession::Frames(static_cast<int>(std::ceil(settings.adSeconds * 60.0)) + 2);
    FUZZ_CHECK(result == (settings.rewarded == AdOutcome::Shown));
    return false;
}

void CheckInterstitial(const kit::KitSettings& settings)
{
    bool continued = false;
    const bool shown =
        kit::YRBInterstitials::Show(kit::InterstitialLocation::Unknown, [&continued] { continued = true; });
    FUZZ_CHECK(shown == (settings.interstitial != AdOutcome::NotReady));
    FUZZ_CHECK(shown != continued);
    if (!shown || settings.adSeconds > kLongestWait)
        return;
    FuzzSession::Frames(static_cast<int>(std::ceil(settings.adSeconds * 60.0)) + 2);
    FUZZ_CHECK(continued);
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzSession::BeginInput();
    FUZZ_CHECK(
        engine::Files::WriteBytes(FuzzSession::dataFolder() / "kit_settings.json", std::span(data, size)));
    int notices = 0;
    engine::Connection ready =
        kit::YRBAnalytics::OnRemoteConfigReadyEvent().Connect([&notices](const std::string&) { ++notices; });

    bool failed = false;
    try
    {
        kit::YRBCore::Setup();
    }
    catch (const kit::KitError&)
    {
        failed = true;
    }
    const kit::KitSettings settings = kit::KitSettings::Current();
    FUZZ_CHECK(failed == settings.failSetup && kit::YRBCore::IsSetUp() == !failed);
    FUZZ_CHECK(notices == 0);
    FuzzSession::Frames(2);
    FUZZ_CHECK(notices == 1);

    FUZZ_CHECK(std::isfinite(settings.adSeconds) && settings.adSeconds >= 0.0);
    FUZZ_CHECK(!kit::ConsentTypeName(settings.consent).empty());
    FUZZ_CHECK(kit::YRBPrivacySettings::CustomConsentGetConsent() == settings.consent);
    if (!CheckRewarded(settings))
        CheckInterstitial(settings);
    return 0;
}
