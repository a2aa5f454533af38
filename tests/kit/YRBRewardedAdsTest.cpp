/*
 * Follows a rewarded advert from Show to its result callback. The outcome in KitSettings decides
 * whether Show accepts it: an accepted advert reports on a later frame, a refused one reports
 * false before Show returns. While an advert is open, further ones of either kind are refused, and
 * a reset of the statics drops a result that is still pending.
 */
#include "kit/YRBRewardedAds.h"

#include <stdexcept>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "kit/KitRecorder.h"
#include "kit/KitSettings.h"
#include "kit/YRBInterstitials.h"
#include "tests/kit/KitTest.h"

namespace kit
{
namespace
{

using YRBRewardedAdsTest = tests::KitTest;

TEST_F(YRBRewardedAdsTest, OutcomeFollowsTheSetting)
{
    const struct
    {
        AdOutcome setting;
        // Failed counts as ready too, because the failure shows only in the result.
        bool ready;
        // What the caller sees, in order, during Show and then during the next frame.
        std::vector<std::string> duringShow;
        std::vector<std::string> nextFrame;
    } cases[] = {
        {AdOutcome::Shown, true, {"returned true"}, {"result true"}},
        {AdOutcome::Failed, true, {"returned true"}, {"result false"}},
        {AdOutcome::NotReady, false, {"result false", "returned false"}, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.setting));
        // Renews the recorder as well, so the count of one advert below holds for each case.
        TearDown();
        SetUp();
        KitSettings::Current().rewarded = c.setting;
        std::vector<std::string> seen;

        EXPECT_EQ(YRBRewardedAds::IsReady(), c.ready);
        const bool shown = YRBRewardedAds::Show(
            "RV_Chest", [&](bool success) { seen.push_back(success ? "result true" : "result false"); });
        seen.push_back(shown ? "returned true" : "returned false");
        EXPECT_EQ(seen, c.duringShow);

        seen.clear();
        Frames(1);
        EXPECT_EQ(seen, c.nextFrame);

        if (c.ready)
        {
            ASSERT_EQ(KitRecorder::Adverts().size(), 1u);
            EXPECT_EQ(KitRecorder::Adverts()[0].kind, KitRecorder::AdKind::Rewarded);
            EXPECT_EQ(KitRecorder::Adverts()[0].location, "RV_Chest");
            EXPECT_EQ(KitRecorder::Adverts()[0].outcome, c.setting);
        }
        else
        {
            EXPECT_TRUE(KitRecorder::Adverts().empty());
        }
    }
}

TEST_F(YRBRewardedAdsTest, AnAdvertStaysOpenForItsRealSecondsAndBlocksTheOtherKind)
{
    KitSettings::Current().adSeconds = 1.0;
    engine::Time::SetTimeScale(0.0f); // real time, not game time, closes it
    int results = 0;
    ASSERT_TRUE(YRBRewardedAds::Show("RV", [&](bool) { ++results; }));

    // Starts as the opposite of what is expected, as does refusedResult below, so a callback that
    // never runs cannot pass.
    bool refusedContinue = false;
    EXPECT_FALSE(YRBInterstitials::Show(InterstitialLocation::Unknown, [&] { refusedContinue = true; }));
    EXPECT_TRUE(refusedContinue);
    bool refusedResult = true;
    EXPECT_FALSE(YRBRewardedAds::Show("RV", [&](bool success) { refusedResult = success; }));
    EXPECT_FALSE(refusedResult);

    // Three frames of 0.25 seconds make 0.75, short of the 1.0 set above; the fourth reaches it
    // and closes the advert. Quarters add up exactly in binary, so no rounding shifts the frame.
    Frames(3, 0.25f);
    EXPECT_EQ(results, 0);
    Frames(1, 0.25f);
    EXPECT_EQ(results, 1);
    Frames(4, 0.25f);
    EXPECT_EQ(results, 1);
    EXPECT_TRUE(YRBInterstitials::Show(InterstitialLocation::Unknown, {})) << "closed adverts block nothing";
}

TEST_F(YRBRewardedAdsTest, ThrowingCallbacksAreLoggedAndPendingOnesDroppedByAReset)
{
    engine::LogRecorder log;
    ASSERT_TRUE(YRBRewardedAds::Show("RV", [](bool) { throw std::runtime_error("boom"); }));
    EXPECT_NO_THROW(Frames(1));
    EXPECT_TRUE(log.Contains(engine::LogType::Exception, "boom"));

    KitSettings::Current().rewarded = AdOutcome::NotReady;
    // NotReady runs the callback inside Show and not from a frame, so this covers the other place
    // where an exception has to be caught.
    EXPECT_NO_THROW(YRBRewardedAds::Show("RV", [](bool) { throw std::runtime_error("at once"); }));
    EXPECT_TRUE(log.Contains(engine::LogType::Exception, "at once"));

    KitSettings::Current().rewarded = AdOutcome::Shown;
    bool called = false;
    ASSERT_TRUE(YRBRewardedAds::Show("RV", [&](bool) { called = true; }));
    // No frame has run since Show, so the result is still pending when the reset comes.
    engine::ResetAllStatics();
    // Put in place again after the reset, so that the frames below run on the fixture's clock.
    engine::Clock::Set(&clock);
    Frames(2);
    EXPECT_FALSE(called);
}

}
}
