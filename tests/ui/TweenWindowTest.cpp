/*
 * Drives a TweenWindow from outside and checks what a caller can see: first its visibility through
 * the ILoadingWindow interface and the object hierarchy, then its timed shows and hides. The
 * sequence tests take a RecordingWindow from MakeWindow in a known starting state, ask it to show
 * or hide, step frames of a fixed length, and compare the joined notice string with alpha, scale
 * and the active flag. MakeWindow clears the notices last, so a string holds just what the test
 * itself caused. When such a test ends, its fixture also fails it for any warning or error left in
 * the log.
 */
#include "ui/windows/TweenWindow.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "foundation/startup/ILoadingWindow.h"
#include "tests/support/MathAssertions.h"
#include "tests/support/game/GameTest.h"

namespace snowsling
{
namespace
{

using TweenWindowTest = snowsling::tests::GameTest;

TEST_F(TweenWindowTest, TheStartupPipelineShowsAndHidesItThroughTheLoadingWindowInterface)
{
    TweenWindow& window = engine::GameObject::Create("LoadingWindow").AddComponent<TweenWindow>();
    const engine::Ref<ILoadingWindow> loading(&window);
    // Compared with the converted pointer because the ILoadingWindow part of the object may lie at
    // another address than the window itself. It is an ASSERT since the lines below call through
    // `loading`.
    ASSERT_EQ(loading.TryGet(), static_cast<ILoadingWindow*>(&window));

    loading->SetActive(false);
    EXPECT_FALSE(window.gameObject().activeSelf());
    EXPECT_FALSE(window.IsShown());

    loading->SetActive(true);
    EXPECT_TRUE(window.gameObject().activeSelf());
    EXPECT_TRUE(window.IsShown());
}

TEST_F(TweenWindowTest, IsShownFollowsTheHierarchyNotOnlyItsOwnObject)
{
    engine::GameObject& screen = engine::GameObject::Create("Screen");
    TweenWindow& window =
        engine::GameObject::Create("Window", &screen.transform()).AddComponent<TweenWindow>();

    // Only the parent is switched off. The window's own flag stays true, so a version of IsShown
    // that read activeSelf would fail here.
    screen.SetActive(false);
    EXPECT_TRUE(window.gameObject().activeSelf());
    EXPECT_FALSE(window.IsShown());

    screen.SetActive(true);
    EXPECT_TRUE(window.IsShown());
}

}
}

namespace snowsling
{
namespace
{

using engine::tests::Near;

constexpr float kDt = 0.025f;
constexpr float kDuration = 0.1f; // four frames of kDt
// Only x and y go to SetHiddenScale, so z is 1 in both scales and must not move during a tween.
const engine::Vector3 kHiddenScale{0.5f, 0.5f, 1.0f};
const engine::Vector3 kShownScale{1.0f, 1.0f, 1.0f};

/// A window that writes its notices and hooks, in the order they come, into one list.
class RecordingWindow : public TweenWindow
{
public:
    // The signals belong to the base class, which is fully built before this body runs, so they
    // can be connected here and nothing sent after construction is missed.
    RecordingWindow()
    {
        Record(OnBeginShow, "BeginShow");
        Record(OnShowed, "Showed");
        Record(OnBeginHide, "BeginHide");
        Record(OnHideBegan, "HideBegan");
        Record(OnHided, "Hided");
        Record(OnHideComplete, "HideComplete");
    }

    // Puts one space between notices and none in front: "BeginShow" then "OnShow()" gives
    // "BeginShow OnShow()". With nothing recorded the result is empty, which tests use to say that
    // a call had no effect.
    std::string Notices() const
    {
        std::string joined;
        for (const std::string& notice : _notices)
            joined += (joined.empty() ? "" : " ") + notice;
        return joined;
    }
    void ClearNotices() { _notices.clear(); }

protected:
    // The parentheses tell a virtual hook from a signal in the joined string, so the order between
    // the two kinds can be checked as well.
    void OnShow() override { _notices.push_back("OnShow()"); }
    void OnHide() override { _notices.push_back("OnHide()"); }

private:
    // The name is captured by value because the handler runs long after this call has returned.
    // The handler also holds `this`, so a window must stay at its address while connected.
    void Record(engine::Signal<>& notice, std::string name)
    {
        _connections.push_back(notice.Connect([this, name] { _notices.push_back(name); }));
    }

    std::vector<std::string> _notices;
    // Declared after the notices and so destroyed before them: the list the handlers write to
    // outlives the connections.
    std::vector<engine::Connection> _connections;
};

class TweenWindowSequenceTest : public tests::LoggedGameTest
{
protected:
    // The scan comes before the base TearDown, so it does not depend on what that does to `log`.
    // Only Warning and Error fail the test; messages of other types pass.
    void TearDown() override
    {
        for (const engine::LogMessage& message : log->messages)
        {
            EXPECT_NE(message.type, engine::LogType::Warning) << message.text;
            EXPECT_NE(message.type, engine::LogType::Error) << message.text;
        }
        LoggedGameTest::TearDown();
    }

    enum class Start
    {
        Hidden,
        Shown,
        /// Flag says shown, but the object was deactivated behind the window's back.
        ShownObjectInactive,
    };

    /// A window halved in scale while hidden, tweening over four frames, brought to `start`
    /// without frames and with its notices cleared.
    RecordingWindow& MakeWindow(Start start = Start::Hidden, const char* name = "Window")
    {
        RecordingWindow& window = engine::GameObject::Create(name).AddComponent<RecordingWindow>();
        window.SetHiddenScale({kHiddenScale.x, kHiddenScale.y});
        window.SetDuration(kDuration);
        // Both shown starts take the immediate show here; Hidden takes the immediate hide. No
        // frames are needed in either case.
        window.SetActive(start != Start::Hidden, true);
        // Goes to the game object directly, so the window is not told and still counts itself as
        // shown.
        if (start == Start::ShownObjectInactive)
            window.gameObject().SetActive(false);
        // Must stay last, or the notices of the setup above would head every string the tests
        // compare.
        window.ClearNotices();
        return window;
    }

    /// Enough frames for a whole sequence, its end callbacks included.
    void RunToEnd(float delay = 0.0f) { Frames(static_cast<int>((delay + kDuration) / kDt) + 2, kDt); }

    static float Alpha(TweenWindow& window) { return window.CanvasGroup().alpha(); }
    static engine::Vector3 Scale(const TweenWindow& window) { return window.transform().localScale(); }
};

TEST_F(TweenWindowSequenceTest, AShowTweensOpacityAndScaleUpAndNotifiesInOrder)
{
    RecordingWindow& window = MakeWindow(Start::Hidden);
    ASSERT_FALSE(window.gameObject().activeSelf());

    window.SetActive(true);
    EXPECT_EQ(window.Notices(), "BeginShow OnShow()");
    EXPECT_TRUE(window.gameObject().activeSelf()) << "activated at once, from the hidden values";
    EXPECT_FLOAT_EQ(Alpha(window), 0.0f);
    EXPECT_TRUE(Near(Scale(window), kHiddenScale));
    // Input is blocked from the call on, while the window is still fully transparent.
    EXPECT_TRUE(window.CanvasGroup().blocksRaycasts());

    // Two of the four tween frames. The values are only required to lie strictly between both
    // ends, so the test does not depend on the easing curve.
    Frames(2, kDt);
    EXPECT_GT(Alpha(window), 0.0f);
    EXPECT_LT(Alpha(window), 1.0f);
    EXPECT_GT(Scale(window).x, kHiddenScale.x);
    EXPECT_LT(Scale(window).x, 1.0f);
    EXPECT_FLOAT_EQ(Scale(window).z, 1.0f);
    EXPECT_EQ(window.Notices(), "BeginShow OnShow()");

    // Without a delay this runs 0.1 / 0.025 + 2 = 6 frames, more than the two that the tween still
    // needs.
    RunToEnd();
    EXPECT_FLOAT_EQ(Alpha(window), 1.0f);
    EXPECT_TRUE(Near(Scale(window), kShownScale));
    EXPECT_EQ(window.Notices(), "BeginShow OnShow() Showed");
    EXPECT_TRUE(window.IsActive());
}

TEST_F(TweenWindowSequenceTest, AHideTweensDownThenDeactivatesAndNotifiesInOrder)
{
    RecordingWindow& window = MakeWindow(Start::Shown);

    // OnHide() belongs to the start of a hide, after both opening signals. The end is told by
    // Hided and HideComplete, which must wait for the tween.
    window.SetActive(false);
    EXPECT_EQ(window.Notices(), "BeginHide HideBegan OnHide()");
    EXPECT_TRUE(window.CanvasGroup().blocksRaycasts()) << "input blocking goes off when the fade begins";

    Frames(2, kDt);
    EXPECT_FALSE(window.CanvasGroup().blocksRaycasts());
    EXPECT_TRUE(window.gameObject().activeSelf());
    EXPECT_GT(Alpha(window), 0.0f);
    EXPECT_LT(Alpha(window), 1.0f);
    EXPECT_LT(Scale(window).x, 1.0f);
    EXPECT_EQ(window.Notices(), "BeginHide HideBegan OnHide()");

    RunToEnd();
    // The object is switched off only at the end, and alpha and scale are left at the hidden
    // values, from which a later show can start.
    EXPECT_FALSE(window.gameObject().activeSelf());
    EXPECT_FLOAT_EQ(Alpha(window), 0.0f);
    EXPECT_TRUE(Near(Scale(window), kHiddenScale));
    EXPECT_EQ(window.Notices(), "BeginHide HideBegan OnHide() Hided HideComplete");
}

TEST_F(TweenWindowSequenceTest, NoticesOfEachFormAtTheCallAndAfterTheSequence)
{
    // `atCall` is the notice string straight after SetActive, `atEnd` the one after a whole
    // sequence has had time to run. Equal strings mean that nothing more came later.
    struct Case
    {
        const char* name;
        Start start;
        bool show;
        bool immediately;
        const char* atCall;
        const char* atEnd;
        bool activeAtEnd;
    };
    // The forms are not symmetric: an immediate hide sends its end notices, an immediate show
    // sends no Showed. A request for the state the window is already in records nothing. In the
    // last case the window still counts as shown, so the hide begins, but on an inactive object
    // its end notices never come.
    const Case cases[] = {
        {"immediate hide: all its notices at once", Start::Shown, false, true,
         "BeginHide HideBegan OnHide() Hided HideComplete", "BeginHide HideBegan OnHide() Hided HideComplete",
         false},
        {"immediate show: no end notice", Start::Hidden, true, true, "BeginShow OnShow()",
         "BeginShow OnShow()", true},
        {"show of a shown window", Start::Shown, true, false, "", "", true},
        {"hide of a hidden window", Start::Hidden, false, false, "", "", false},
        {"hide of a window deactivated behind its back", Start::ShownObjectInactive, false, false,
         "BeginHide HideBegan OnHide()", "BeginHide HideBegan OnHide()", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RecordingWindow& window = MakeWindow(c.start);
        window.SetActive(c.show, c.immediately);
        EXPECT_EQ(window.Notices(), c.atCall);
        // Only the immediate forms must have reached their final alpha and scale by now; the
        // others are judged by notices and the active flag.
        if (c.immediately)
        {
            EXPECT_FLOAT_EQ(Alpha(window), c.show ? 1.0f : 0.0f);
            EXPECT_TRUE(Near(Scale(window), c.show ? kShownScale : kHiddenScale));
        }
        RunToEnd();
        EXPECT_EQ(window.Notices(), c.atEnd);
        EXPECT_EQ(window.gameObject().activeSelf(), c.activeAtEnd);
        // Each case gets a window of its own, and the old one is removed before the next is made.
        engine::Object::Destroy(&window.gameObject());
    }
}

TEST_F(TweenWindowSequenceTest, AShowInterruptingAHideFadesBackWithoutTheHidesEndNotices)
{
    RecordingWindow& window = MakeWindow(Start::Shown);
    window.SetActive(false);
    Frames(2, kDt);
    // Kept to prove that the show continues from this value: a restart from 0 or a jump to 1 would
    // both differ from it.
    const float interrupted = Alpha(window);
    ASSERT_GT(interrupted, 0.0f);
    ASSERT_LT(interrupted, 1.0f);

    window.SetActive(true);
    EXPECT_TRUE(window.gameObject().activeSelf());
    EXPECT_FLOAT_EQ(Alpha(window), interrupted) << "an active window keeps its alpha when shown";
    Frames(1, kDt);
    EXPECT_GT(Alpha(window), interrupted) << "fades back from where the hide stopped";

    RunToEnd();
    EXPECT_TRUE(window.gameObject().activeSelf());
    EXPECT_FLOAT_EQ(Alpha(window), 1.0f);
    // Hided and HideComplete are absent because the interrupted hide never reached its end, while
    // the show reports its own.
    EXPECT_EQ(window.Notices(), "BeginHide HideBegan OnHide() BeginShow OnShow() Showed");
}

TEST_F(TweenWindowSequenceTest, DurationZeroJumpsAtTheEndOfTheDelayAndStillReportsTheShow)
{
    RecordingWindow& window = MakeWindow(Start::Hidden);
    window.SetDuration(0.0f);

    // The wait is 0.1 s. Three frames make 0.075 s, still inside it; two more make 0.125 s, just
    // past it. The begin notices do not wait and come with the call.
    window.SetActive(true, 0.1f, false);
    EXPECT_EQ(window.Notices(), "BeginShow OnShow()");
    Frames(3, kDt);
    EXPECT_FALSE(window.gameObject().activeSelf()) << "a delayed show activates after its wait";

    Frames(2, kDt);
    EXPECT_TRUE(window.gameObject().activeSelf());
    EXPECT_FLOAT_EQ(Alpha(window), 1.0f);
    EXPECT_TRUE(Near(Scale(window), kShownScale));
    EXPECT_EQ(window.Notices(), "BeginShow OnShow() Showed");
}

TEST_F(TweenWindowSequenceTest, ADelayedShowOfAnInactiveWindowTweensFromTheHiddenValues)
{
    // Left fully opaque and at full scale while inactive: a show measured at the call would
    // see nothing to tween, yet Activate resets both after the delay.
    RecordingWindow& window = MakeWindow(Start::Hidden);
    window.CanvasGroup().SetAlpha(1.0f);
    window.transform().SetLocalScale(kShownScale);

    // No delay is named in the call. After 5 * 0.025 = 0.125 s the window has to be active with
    // its tween still under way, which fails if alpha and scale were kept at 1.
    window.SetActiveDelayed(true);
    Frames(5, kDt);
    ASSERT_TRUE(window.gameObject().activeSelf());
    EXPECT_LT(Alpha(window), 1.0f);
    EXPECT_LT(Scale(window).x, 1.0f);

    RunToEnd();
    EXPECT_FLOAT_EQ(Alpha(window), 1.0f);
    EXPECT_TRUE(Near(Scale(window), kShownScale));
    EXPECT_EQ(window.Notices(), "BeginShow OnShow() Showed");
}

TEST_F(TweenWindowSequenceTest, RunsOnRealTimeUnlessToldOtherwise)
{
    RecordingWindow& real = MakeWindow(Start::Hidden, "Real");
    RecordingWindow& game = MakeWindow(Start::Hidden, "Game");
    game.SetUseUnscaledTime(false);
    // With a scale of zero, game time gains nothing however many frames run. Only a tween fed by
    // real time can finish.
    engine::Time::SetTimeScale(0.0f);

    real.SetActive(true);
    game.SetActive(true);
    RunToEnd();
    EXPECT_FLOAT_EQ(Alpha(real), 1.0f);
    EXPECT_FLOAT_EQ(Alpha(game), 0.0f) << "game time stands still";
}

TEST_F(TweenWindowSequenceTest, IsActiveCountsAWindowHiddenBehindItsBackAsHidden)
{
    RecordingWindow& window = MakeWindow(Start::Shown);
    window.gameObject().SetActive(false);

    EXPECT_FALSE(window.IsActive());
    // Had the toggle followed the window's own flag, which still says shown, the string would
    // begin with BeginHide.
    window.Toggle();
    EXPECT_EQ(window.Notices(), "BeginShow OnShow()") << "the toggle shows it, as it really is hidden";
}

TEST_F(TweenWindowSequenceTest, TheGameStateFormShowsOnlyInTheWindowsOwnState)
{
    RecordingWindow& window = MakeWindow(Start::Hidden);
    window.SetState(GameState::Menu);

    // The window's state is Menu, so Play does not match, and as it is hidden already there is
    // nothing to hide either.
    window.SetActive(GameState::Play);
    EXPECT_EQ(window.Notices(), "");
    window.SetActive(GameState::Menu);
    EXPECT_EQ(window.Notices(), "BeginShow OnShow()");
}

TEST_F(TweenWindowSequenceTest, TheAnalyticsNameIsTheObjectNameInSnakeCaseUnlessSet)
{
    // A capital letter inside the name starts a new word. A name given by SetUiName is returned as
    // it was set.
    TweenWindow& window = MakeWindow(Start::Hidden, "GameOverScoreWindow");
    EXPECT_EQ(window.UiName(), "game_over_score_window");
    window.SetUiName("score");
    EXPECT_EQ(window.UiName(), "score");
}

}
}
