#pragma once

#include <functional>
#include <string_view>

namespace kit
{

/// The player's advertising consent as the kit reports it.
enum class ConsentType
{
    UA = 0,
    NPA = 1,
    PA = 2,
    NE = 3,
    UNKNOWN = 4
};

/// "UA", "NPA", "PA", "NE" or "UNKNOWN".
std::string_view ConsentTypeName(ConsentType type);

/// Consent and the privacy settings screen.
struct YRBPrivacySettings
{
    /// KitSettings' consent (PA unless set).
    static ConsentType CustomConsentGetConsent();
    /// Records the opening; `onClosed` (when given) runs in the next frame's Update stage, as
    /// the screen closes at once.
    static void ShowPrivacySettings(std::function<void()> onClosed = {});
};

}
