/*
 * Checks which UiShownEvent and UiInteractionEvent lines come from showing, hiding and suspending
 * tracked windows, and above all which source each names. Tests act on TweenWindows only; these
 * pass their shows and hides to the static UiNavigationHistory, which raises the events that an
 * EventRecorder turns into text lines. Re-announcing the window below a closed one waits for a
 * later frame, so several tests step frames by hand and read the lines before and after. The last
 * tests cover a reporter that is not ready yet and one that throws.
 */
#include "ui/navigation/UiNavigationHistory.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "events/EventBus.h"
#include "events/UiShownEvent.h"
#include "tests/support/game/EventRecorder.h"
#include "tests/support/game/GameTest.h"
#include "ui/windows/TweenWindow.h"

namespace snowsling
{
namespace
{

constexpr float kDt = 0.025f;

// Builds the line the recorder is expected to write for a shown window, so that tests name only
// the window and its source.
std::string Shown(const char* name, const char* source)
{
    return std::string("UiShownEvent UiName=\"") + name + "\" Type=GameMenu Source=\"" + source + "\"";
}

class UiNavigationHistoryTest : public tests::LoggedGameTest
{
protected:
    // The reset comes first, as the history is static and outlives a test. The recorder is made
    // last, so it starts with no lines from the setup.
    void SetUp() override
    {
        LoggedGameTest::SetUp();
        UiNavigationHistory::ResetStatics();
        UiNavigationHistory::SetReporterReady(true);
        events = std::make_unique<tests::EventRecorder>();
    }
    // The recorder goes before the base class tears the rest down.
    void TearDown() override
    {
        events.reset();
        LoggedGameTest::TearDown();
    }

    /// A tracked window, hidden, whose hide takes two frames of kDt.
    TweenWindow& MakeWindow(const char* name)
    {
        TweenWindow& window = engine::GameObject::Create(name).AddComponent<TweenWindow>();
        // 2 * 0.025 = 0.05 s, which is what FinishHide's two frames cover.
        window.SetDuration(2 * kDt);
        window.SetTrackAnalytics(true);
        // Hidden at once, so no tween is pending and a test's first show is a real change.
        window.SetActive(false, true);
        return window;
    }

    /// The frames a hide of MakeWindow's windows takes, up to and including its end.
    void FinishHide() { Frames(2, kDt); }

    std::vector<std::string> Lines() const { return events->lines(); }

    std::unique_ptr<tests::EventRecorder> events;
};

TEST_F(UiNavigationHistoryTest, TheFirstWindowComesFromTheSessionStartAndTheNextFromTheOneOnTop)
{
    TweenWindow& menu = MakeWindow("MenuWindow");
    TweenWindow& shop = MakeWindow("ShopWindow");
    TweenWindow& offer = MakeWindow("OfferWindow");

    // All three are read without running a frame: a show is announced at the call, not when its
    // tween ends.
    menu.SetActive(true);
    shop.SetActive(true);
    // An explicit source wins over the window on top, which would have been shop_window.
    offer.SetAnalyticsSource("magic_booster_button_click");
    offer.SetActive(true);

    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           Shown("menu_window", "session_start"),
                           Shown("shop_window", "menu_window"),
                           Shown("offer_window", "magic_booster_button_click"),
                       }));
}

TEST_F(UiNavigationHistoryTest, ShowingAShownWindowDropsItsPendingSource)
{
    TweenWindow& menu = MakeWindow("MenuWindow");
    menu.SetActive(true, true);
    menu.SetAnalyticsSource("stale");
    // Nothing is shown by this call, as the window is up already, but it uses up the pending
    // source.
    menu.SetActive(true);
    menu.SetActive(false, true);
    events->Clear();

    // With "stale" gone and no other window open, the source is the last one closed, which is this
    // window itself.
    menu.SetActive(true);
    EXPECT_EQ(Lines(), (std::vector<std::string>{Shown("menu_window", "menu_window")}))
        << "derived from the last closed window, not the dropped source";
}

TEST_F(UiNavigationHistoryTest, ClosingAWindowReannouncesTheOneUnderneathAFrameAfterItsHide)
{
    // `after` lists the lines expected once the frames following the hide have run; before that
    // there must be none in any case.
    struct Case
    {
        const char* name;
        bool announceUnderlying;
        bool showAnotherBeforeTheFrame;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"announced, with the closed window as source", true, false, {Shown("menu_window", "shop_window")}},
        {"a window shown before the frame cancels it", true, true, {Shown("other_window", "menu_window")}},
        {"a window that does not announce what is under it", false, false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Every case starts again with an empty history. Otherwise windows left open by the case
        // before would still lie under the new ones.
        UiNavigationHistory::ResetStatics();
        UiNavigationHistory::SetReporterReady(true);
        TweenWindow& menu = MakeWindow("MenuWindow");
        TweenWindow& shop = MakeWindow("ShopWindow");
        TweenWindow& other = MakeWindow("OtherWindow");
        shop.SetAnnounceUnderlyingOnClose(c.announceUnderlying);
        // The order of these two calls puts the menu underneath the shop. The events they raise
        // are cleared before the part under test.
        menu.SetActive(true, true);
        shop.SetActive(true, true);
        events->Clear();

        shop.SetActive(false);
        FinishHide();
        ASSERT_FALSE(shop.gameObject().activeSelf());
        EXPECT_EQ(Lines(), std::vector<std::string>{}) << "not in the frame the hide ends";
        if (c.showAnotherBeforeTheFrame)
        {
            // Gone again before the frame, so only the cancellation keeps the menu silent.
            other.SetAnnounceUnderlyingOnClose(false);
            // With the shop closed the menu is on top again, so the expected source is
            // menu_window.
            other.SetActive(true, true);
            other.SetActive(false, true);
        }
        // More than the single frame that a re-announcement needs, so one that was cancelled would
        // have had time to show up.
        Frames(3, kDt);
        EXPECT_EQ(Lines(), c.after);
    }
}

TEST_F(UiNavigationHistoryTest, AnImmediateCloseReannouncesOnTheNextFrame)
{
    TweenWindow& menu = MakeWindow("MenuWindow");
    TweenWindow& shop = MakeWindow("ShopWindow");
    menu.SetActive(true, true);
    shop.SetActive(true, true);
    events->Clear();

    shop.SetActive(false, true);
    // Even without a tween the menu is not announced within the call itself; one frame later it
    // is.
    EXPECT_EQ(Lines(), std::vector<std::string>{});
    Frames(1, kDt);
    EXPECT_EQ(Lines(), (std::vector<std::string>{Shown("menu_window", "shop_window")}));
}

TEST_F(UiNavigationHistoryTest, ASuspendedWindowComesBackOnceWithTheClosedWindowAsSource)
{
    TweenWindow& popup = MakeWindow("RatePopup");
    TweenWindow& over = MakeWindow("ChestPopup");
    popup.SetActive(true, true);

    // Set before the hide it applies to. The window is then expected to return, so the hide does
    // not count as an ordinary close.
    popup.SuspendNext = true;
    popup.SetActive(false);
    FinishHide();
    // The suspended popup still serves as the source here, although it is hidden.
    over.SetActive(true, true);
    over.SetActive(false);
    FinishHide();
    // Room for an unwanted announcement: closing the chest popup must not bring up the suspended
    // one by itself. Its line comes with the show below, and the frames after that show it comes
    // only once.
    Frames(3, kDt);
    popup.SetActive(true);
    Frames(3, kDt);

    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           Shown("rate_popup", "session_start"),
                           Shown("chest_popup", "rate_popup"),
                           Shown("rate_popup", "chest_popup"),
                       }));
}

TEST_F(UiNavigationHistoryTest, ASuspendedWindowWithNothingClosedOverItReturnsSilently)
{
    TweenWindow& popup = MakeWindow("RatePopup");
    popup.SetActive(true, true);
    events->Clear();

    popup.SuspendNext = true;
    popup.SetActive(false, true);
    // Nothing was opened and closed in between, so to the user the popup never left, and no second
    // shown event is due.
    popup.SetActive(true, true);
    Frames(3, kDt);
    EXPECT_EQ(Lines(), std::vector<std::string>{});
}

TEST_F(UiNavigationHistoryTest, AnInteractionCarriesTheSourceTheWindowWasOpenedWith)
{
    TweenWindow& menu = MakeWindow("MenuWindow");
    TweenWindow& score = MakeWindow("GameOverScoreWindow");
    TweenWindow& untracked = MakeWindow("UntrackedWindow");
    // MakeWindow turns tracking on; without it the later report from this window must leave no
    // line.
    untracked.SetTrackAnalytics(false);
    menu.SetActive(true, true);
    score.SetAnalyticsSource("level_end");
    score.SetActive(true, true);
    events->Clear();

    score.ReportInteraction(UiAnalyticsAction::TripleIt);
    score.SetActive(false, true);
    // No frame has run since the close, so the source has to survive the hide, and the menu's
    // re-announcement cannot mix into the lines.
    score.ReportInteraction(UiAnalyticsAction::Close);
    untracked.ReportInteraction(UiAnalyticsAction::Close);

    const std::string prefix = "UiInteractionEvent UiName=\"game_over_score_window\" Type=GameMenu ";
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           prefix + "Source=\"level_end\" Action=TripleIt",
                           prefix + "Source=\"level_end\" Action=Close",
                       }))
        << "a window that has just closed keeps the source it was opened with";
}

TEST_F(UiNavigationHistoryTest, EarlyEventsWaitForTheReporterUpToTheBufferLimit)
{
    UiNavigationHistory::SetReporterReady(false);
    std::vector<std::string> expected;
    // More windows than the buffer holds. Each gets its own source, so the comparison proves that
    // the oldest events are kept, in order: window 7 gives "window7" from "from_7".
    for (int i = 0; i < 25; ++i)
    {
        const std::string name = "Window" + std::to_string(i);
        TweenWindow& window = MakeWindow(name.c_str());
        window.SetAnalyticsSource("from_" + std::to_string(i));
        window.SetActive(true, true);
        if (i < UiNavigationHistory::kMaxBufferedEvents)
            expected.push_back(tests::EventRecorder::Format(UiShownEvent(
                "window" + std::to_string(i), UiAnalyticsType::GameMenu, "from_" + std::to_string(i))));
    }
    EXPECT_EQ(Lines(), std::vector<std::string>{});

    // Turning readiness on sends the buffered events within this call; no frame is needed.
    UiNavigationHistory::SetReporterReady(true);
    EXPECT_EQ(Lines(), expected);

    std::vector<std::string> warnings;
    for (const engine::LogMessage& message : log->messages)
    {
        if (message.type == engine::LogType::Warning)
            warnings.push_back(message.text);
    }
    // One warning in all, however many events were dropped.
    EXPECT_EQ(warnings,
              (std::vector<std::string>{"[UiNavigationHistory] Analytics reporter isn't ready - early UI "
                                        "events buffer is full, dropping new ones."}));
}

TEST_F(UiNavigationHistoryTest, AFailingReporterIsLoggedAndTheInterfaceGoesOn)
{
    struct Throwing
    {
        // Stands for any handler that fails while a shown event is being raised.
        void On(const UiShownEvent&) { throw std::runtime_error("reporter down"); }
    } throwing;
    (void)EventBus<>::Register(Bind<&Throwing::On>(&throwing));
    TweenWindow& menu = MakeWindow("MenuWindow");

    menu.SetActive(true);
    // Taken off the bus while `throwing` still exists, as the binding holds its address.
    EventBus<>::Deregister(Bind<&Throwing::On>(&throwing));
    // The exception must not leave SetActive, nor keep the window from being activated.
    EXPECT_EQ(menu.gameObject().activeSelf(), true);

    std::vector<std::string> exceptions;
    for (const engine::LogMessage& message : log->messages)
    {
        if (message.type == engine::LogType::Exception)
            exceptions.push_back(message.text);
    }
    // Logged once as an exception, with the name of the failed step and the text of the thrown
    // error.
    EXPECT_EQ(exceptions,
              (std::vector<std::string>{"[UiNavigationHistory] NotifyShown failed: reporter down"}));
}

}
}
