/*
 * Runs an interstitial for each outcome and notes the order of what the caller sees. The continue
 * callback runs once in every case: on the next frame if Show returned true, and before Show
 * returns if it returned false.
 */
#include "kit/YRBInterstitials.h"

#include <vector>

#include "kit/KitRecorder.h"
#include "kit/KitSettings.h"
#include "tests/kit/KitTest.h"

namespace kit
{
namespace
{

using YRBInterstitialsTest = tests::KitTest;

TEST_F(YRBInterstitialsTest, OutcomeFollowsTheSetting)
{
    const struct
    {
        AdOutcome setting;
        // NotReady puts "continue" first, so a caller must have its state in order before it calls
        // Show.
        std::vector<std::string> duringShow;
        std::vector<std::string> nextFrame;
    } cases[] = {
        {AdOutcome::Shown, {"returned true"}, {"continue"}},
        {AdOutcome::Failed, {"returned true"}, {"continue"}},
        {AdOutcome::NotReady, {"continue", "returned false"}, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.setting));
        TearDown();
        SetUp();
        KitSettings::Current().interstitial = c.setting;
        std::vector<std::string> seen;

        const bool shown =
            YRBInterstitials::Show(InterstitialLocation::Unknown, [&] { seen.push_back("continue"); });
        seen.push_back(shown ? "returned true" : "returned false");
        EXPECT_EQ(seen, c.duringShow);

        seen.clear();
        Frames(1);
        EXPECT_EQ(seen, c.nextFrame);

        const auto& adverts = KitRecorder::Adverts();
        // A failed advert is recorded like a shown one, since Show accepted it; only the refused
        // one leaves no entry.
        EXPECT_EQ(adverts.size(), shown ? 1u : 0u);
        if (!adverts.empty())
        {
            EXPECT_EQ(adverts[0].kind, KitRecorder::AdKind::Interstitial);
            EXPECT_EQ(adverts[0].location, "Unknown");
        }
    }
}

}
}
