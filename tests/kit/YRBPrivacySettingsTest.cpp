/*
 * Checks that the consent answer comes straight from KitSettings and that privacy and rating
 * prompts are counted in KitRecorder.
 */
#include "kit/YRBPrivacySettings.h"

#include "kit/KitRecorder.h"
#include "kit/KitSettings.h"
#include "kit/YRBRateUs.h"
#include "tests/kit/KitTest.h"

namespace kit
{
namespace
{

using YRBPrivacySettingsTest = tests::KitTest;

TEST_F(YRBPrivacySettingsTest, ConsentPromptsAndOpeningsAreAnsweredLocally)
{
    EXPECT_EQ(YRBPrivacySettings::CustomConsentGetConsent(), ConsentType::PA);
    KitSettings::Current().consent = ConsentType::NPA;
    EXPECT_EQ(YRBPrivacySettings::CustomConsentGetConsent(), ConsentType::NPA);
    // Pins the number itself, so a reordered enumeration fails here.
    EXPECT_EQ(static_cast<int>(ConsentType::UNKNOWN), 4);

    bool closed = false;
    YRBPrivacySettings::ShowPrivacySettings([&] { closed = true; });
    // The callback is optional, and this opening still counts as the second.
    YRBPrivacySettings::ShowPrivacySettings();
    EXPECT_FALSE(closed);
    Frames(1);
    EXPECT_TRUE(closed);
    EXPECT_EQ(KitRecorder::PrivacySettingsOpenings(), 2);

    YRBRateUs::Popup();
    EXPECT_EQ(KitRecorder::RatePrompts(), 1);
}

}
}
