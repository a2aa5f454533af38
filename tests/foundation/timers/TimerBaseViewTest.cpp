/*
 * Checks what a timer view shows and when it calls its hooks, from being enabled with a timer
 * until it is disabled or destroyed. The fixture wires a view to a timer object, a reward object
 * and a text while it is inactive, and the tests then activate it and let frames pass or change
 * the timer. Exactly one of the two objects is expected to be active, depending on whether time is
 * left.
 */
#include "foundation/timers/TimerBaseView.h"

#include <limits>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "foundation/timers/Timer.h"
#include "tests/support/game/GameTest.h"

namespace snowsling
{
namespace
{

// Counts the hook calls, which tells a state that was refreshed again from a readiness that was
// announced again.
class CountingView final : public TimerBaseView
{
public:
    int readyCalls = 0;
    int stateCalls = 0;

protected:
    void OnReady() override { ++readyCalls; }
    void OnUpdatedState() override { ++stateCalls; }
};

class TimerBaseViewTest : public tests::GameTest
{
protected:
    /// A view on an inactive object with its timer and reward objects and its text, given
    /// `timer` before it is first enabled (by activating `viewObject`).
    CountingView& MakeView(std::shared_ptr<Timer> timer)
    {
        viewObject = &engine::GameObject::Create("view");
        // Has to come before the view is added; otherwise the view would be enabled while its
        // fields and timer are still unset.
        viewObject->SetActive(false);
        timerObject = &engine::GameObject::Create("timer", &viewObject->transform());
        rewardObject = &engine::GameObject::Create("reward", &viewObject->transform());
        text = &timerObject->AddComponent<engine::Text>();
        CountingView& view = viewObject->AddComponent<CountingView>();
        view._timerGO = timerObject;
        view._rewardGO = rewardObject;
        view._timerText = text;
        view.SetActiveTimer(std::move(timer));
        return view;
    }

    // These point to the objects of the latest MakeView call, so a test that calls it in a loop
    // sees the newest view.
    engine::GameObject* viewObject = nullptr;
    engine::GameObject* timerObject = nullptr;
    engine::GameObject* rewardObject = nullptr;
    engine::Text* text = nullptr;
};

// Seconds are rounded up before the split, and whole hours are dropped: 3725 s is 1 h 2 min 5 s
// and shows 02:05, while 59.2 s becomes 60 s and shows 01:00. Rounding up keeps 00:00 from
// appearing while time is left.
TEST_F(TimerBaseViewTest, ShowsMinutesAndSecondsRoundedUpWithoutHours)
{
    const struct
    {
        float seconds;
        const char* shown;
    } cases[] = {
        {3725.0f, "02:05"}, {3930.0f, "05:30"}, {59.2f, "01:00"}, {0.4f, "00:01"}, {600.0f, "10:00"},
    };
    for (const auto& c : cases)
    {
        MakeView(std::make_shared<Timer>("t", c.seconds));
        viewObject->SetActive(true);
        EXPECT_EQ(c.shown, text->text()) << c.seconds;
        EXPECT_TRUE(timerObject->activeSelf());
        EXPECT_FALSE(rewardObject->activeSelf());
    }
    // Negative and infinite times have no minutes and seconds to show and give 00:00.
    EXPECT_EQ("00:00", TimerBaseView::FormatRemaining(-30.5f));
    EXPECT_EQ("00:00", TimerBaseView::FormatRemaining(std::numeric_limits<float>::infinity()));
}

// The timer has run out, 5 - 10 = -5 s, but its completion has not been raised. The view must go
// by the remaining time and announce readiness itself, and stay quiet when the completion follows.
TEST_F(TimerBaseViewTest, EnabledWithARunOutTimerShowsTheRewardAndIsReadyOnce)
{
    const std::shared_ptr<Timer> timer = Timer::Start("free_chest", 5.0f);
    timer->AddTime(-10.0f);
    ASSERT_FALSE(timer->IsCompletionRaised());

    CountingView& view = MakeView(timer);
    viewObject->SetActive(true);
    EXPECT_FALSE(timerObject->activeSelf());
    EXPECT_TRUE(rewardObject->activeSelf());
    EXPECT_EQ(1, view.readyCalls);

    Frames(80); // the manager's tick raises the completion, which refreshes the state again
    EXPECT_TRUE(timer->IsCompletionRaised());
    EXPECT_EQ(1, view.readyCalls);
    // One refresh from enabling and one from the completion.
    EXPECT_EQ(2, view.stateCalls);
}

// The remaining 1.5 s shows as 00:02 and later as 00:01, which still counts as running; the change
// to the reward comes when nothing is left.
TEST_F(TimerBaseViewTest, RunningOutWhileShownAnnouncesReadiness)
{
    const std::shared_ptr<Timer> timer = Timer::Start("soon", 1.5f);
    CountingView& view = MakeView(timer);
    viewObject->SetActive(true);
    EXPECT_EQ("00:02", text->text());
    EXPECT_EQ(0, view.readyCalls);

    Frames(80);
    EXPECT_EQ("00:01", text->text());
    EXPECT_EQ(0, view.readyCalls);
    Frames(60);
    EXPECT_EQ(1, view.readyCalls);
    EXPECT_TRUE(rewardObject->activeSelf());
    EXPECT_FALSE(timerObject->activeSelf());
}

// The timer is shared and can outlive the view, so the view has to let go of it when disabled. The
// text staying at 01:40, the 100 s shown while enabled, proves that no update came through.
TEST_F(TimerBaseViewTest, ADisabledOrDestroyedViewIsNotCalled)
{
    const std::shared_ptr<Timer> timer = std::make_shared<Timer>("t", 100.0f);
    CountingView& view = MakeView(timer);
    viewObject->SetActive(true);
    viewObject->SetActive(false);
    // Taken after disabling, so that calls made up to then do not count.
    const int stateCalls = view.stateCalls;

    timer->AddTime(-50.0f);
    timer->Complete();
    EXPECT_EQ("01:40", text->text());
    EXPECT_EQ(stateCalls, view.stateCalls);

    // Given another timer and destroyed: the timer outlives the view and must not reach it,
    // neither before the view is freed at the end of the frame nor after.
    const std::shared_ptr<Timer> next = std::make_shared<Timer>("next", 100.0f);
    view.SetActiveTimer(next);
    engine::Object::Destroy(viewObject);
    next->AddTime(-200.0f);
    next->Complete();
    // The text belongs to the destroyed objects and can be read here because they are freed only
    // at the end of the frame.
    EXPECT_EQ("01:40", text->text());
    EXPECT_EQ(stateCalls, view.stateCalls);
    EXPECT_EQ(0, view.readyCalls);
    Frames(1);
    // No check follows: the view is gone by now, and the call merely has to return without
    // reaching it.
    next->AddTime(-1.0f);
}

}
}
