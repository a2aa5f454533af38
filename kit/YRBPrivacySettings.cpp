/*
 * Reports the consent held in the shared kit settings and counts openings of the privacy screen.
 */
#include "kit/YRBPrivacySettings.h"

#include "kit/KitState.h"

namespace kit
{

// The settings reader in YRBCore matches the file's text against these names, so renaming one
// changes what that file may contain.
std::string_view ConsentTypeName(ConsentType type)
{
    switch (type)
    {
    case ConsentType::UA:
        return "UA";
    case ConsentType::NPA:
        return "NPA";
    case ConsentType::PA:
        return "PA";
    case ConsentType::NE:
        return "NE";
    case ConsentType::UNKNOWN:
        return "UNKNOWN";
    }
    // Reached only by a value outside the enumerators.
    return "UNKNOWN";
}

ConsentType YRBPrivacySettings::CustomConsentGetConsent()
{
    return detail::State().data.settings.consent;
}

void YRBPrivacySettings::ShowPrivacySettings(std::function<void()> onClosed)
{
    ++detail::State().data.privacyOpenings;
    if (onClosed)
        detail::PostToNextFrameGuarded(std::move(onClosed));
}

}
