/*
 * Checks that pressing a button with a UiInteractionTracker reports the right window name, source
 * and action. Windows are shown through TweenWindow, which feeds UiNavigationHistory and so
 * decides the source that a later press reports. Each test creates its EventRecorder after the
 * windows are shown, so the compared lines hold only what the presses raised.
 */
#include "ui/navigation/UiInteractionTracker.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "tests/support/game/EventRecorder.h"
#include "tests/support/game/GameTest.h"
#include "ui/navigation/UiNavigationHistory.h"
#include "ui/widgets/TweenButton.h"
#include "ui/windows/TweenWindow.h"

namespace snowsling
{
namespace
{

class UiInteractionTrackerTest : public tests::GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // The history is static and would carry windows over from an earlier test. Readiness is
        // set after the reset, so that events are sent on at once and not held back.
        UiNavigationHistory::ResetStatics();
        UiNavigationHistory::SetReporterReady(true);
    }

    static TweenWindow& MakeWindow(const char* name, bool tracked, engine::Transform* parent = nullptr)
    {
        TweenWindow& window = engine::GameObject::Create(name, parent).AddComponent<TweenWindow>();
        // Set before the window is shown, since the show is what enters a tracked window into the
        // history.
        window.SetTrackAnalytics(tracked);
        window.SetActive(true, true);
        return window;
    }

    static engine::Button& MakeButton(engine::Transform& parent, const UiInteractionTrackerSettings& settings)
    {
        engine::GameObject& object = engine::GameObject::Create("Button", &parent);
        // The button is added before the tracker, so it is already on the object when the tracker
        // arrives.
        engine::Button& button = object.AddComponent<engine::Button>();
        object.AddComponent<UiInteractionTracker>(settings);
        return button;
    }
};

TEST_F(UiInteractionTrackerTest, APressIsReportedForTheOverrideOrTheNearestTrackedWindow)
{
    TweenWindow& screen = MakeWindow("ShopScreen", true);
    TweenWindow& panel = MakeWindow("TabPanel", false, &screen.transform());
    TweenWindow& popup = MakeWindow("BuyPopup", true);
    TweenWindow& untracked = MakeWindow("Loose", false);
    engine::Button& nearest = MakeButton(panel.transform(), {UiAnalyticsAction::Buy, nullptr});
    // BuyPopup is not above this button in the hierarchy; only the override can lead to it.
    engine::Button& overridden = MakeButton(panel.transform(), {UiAnalyticsAction::Yes, &popup});
    engine::Button& orphan = MakeButton(untracked.transform(), {UiAnalyticsAction::Close, nullptr});
    tests::EventRecorder events;

    nearest.Press();
    overridden.Press();
    orphan.Press();

    // ShopScreen was the first tracked window, hence "session_start". BuyPopup opened while
    // ShopScreen was on top, hence "shop_screen"; the untracked TabPanel in between left no trace
    // as a source.
    EXPECT_EQ(events.lines(), (std::vector<std::string>{
                                  "UiInteractionEvent UiName=\"shop_screen\" Type=GameMenu "
                                  "Source=\"session_start\" Action=Buy",
                                  "UiInteractionEvent UiName=\"buy_popup\" Type=GameMenu "
                                  "Source=\"shop_screen\" Action=Yes",
                              }))
        << "the untracked panel is skipped; a button under no tracked window reports nothing";
}

TEST_F(UiInteractionTrackerTest, ATweenButtonsPressIsReportedWhenThereIsNoPlainButton)
{
    TweenWindow& screen = MakeWindow("MenuScreen", true);
    engine::GameObject& object = engine::GameObject::Create("Play", &screen.transform());
    // The object carries no engine::Button, so the press can only reach the tracker through the
    // TweenButton.
    TweenButton& button = object.AddComponent<TweenButton>();
    object.AddComponent<UiInteractionTracker>(UiInteractionTrackerSettings{UiAnalyticsAction::Play, nullptr});
    tests::EventRecorder events;

    button.Press();
    EXPECT_EQ(events.lines(),
              (std::vector<std::string>{"UiInteractionEvent UiName=\"menu_screen\" Type=GameMenu "
                                        "Source=\"session_start\" Action=Play"}));
}

TEST_F(UiInteractionTrackerTest, ADestroyedTrackerStopsListening)
{
    TweenWindow& screen = MakeWindow("ShopScreen", true);
    engine::Button& button = MakeButton(screen.transform(), {UiAnalyticsAction::Close, nullptr});
    engine::Object::Destroy(button.gameObject().GetComponent<UiInteractionTracker>());
    // Gives the destruction a frame to take effect. The ASSERT then makes sure the tracker is
    // really gone, so silence after the press means that its listener went with it.
    Frames(1);
    ASSERT_EQ(button.gameObject().GetComponent<UiInteractionTracker>(), nullptr);
    tests::EventRecorder events;

    button.Press();
    EXPECT_EQ(events.lines(), std::vector<std::string>{});
}

}
}
