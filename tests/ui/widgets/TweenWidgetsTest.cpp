/*
 * Steps the animated widgets through frames of fixed length and compares position, scale, angle
 * and alpha with the values expected at those moments. A test builds a node, sets the timing and
 * end values, starts the widget by activation or by a direct call, and then samples it. Linear
 * easing is set where a midpoint is compared exactly, while punches are only checked to be away
 * from rest and later back on it. Setting the time scale to 0 separates widgets that run on real
 * time from those on game time: the former keep moving, the latter hold still.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/MathAssertions.h"
#include "tests/ui/widgets/WidgetTest.h"
#include "ui/widgets/AttentionNotification.h"
#include "ui/widgets/BounceUI.h"
#include "ui/widgets/ButtonCTAAnimation.h"
#include "ui/widgets/PunchRotation.h"
#include "ui/widgets/PunchScale.h"
#include "ui/widgets/ShineTween.h"
#include "ui/widgets/TweenTranslate.h"
#include "ui/widgets/WaweAnimation.h"
#include "ui/widgets/WiggleTween.h"

namespace snowsling::tests
{
namespace
{

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using engine::tests::Near;

/// The angle about the view axis in (-180, 180].
float ViewAngle(const engine::Transform& transform)
{
    float z = transform.localEulerAngles().z;
    // 350 becomes -10 and -180 becomes 180, so a small swing to either side reads as a small
    // signed number.
    while (z > 180.0f)
        z -= 360.0f;
    while (z <= -180.0f)
        z += 360.0f;
    return z;
}

float Scale(const GameObject& node)
{
    // Only x is read, standing in for the whole scale in the tests below.
    return node.transform().localScale().x;
}

using TweenWidgetsTest = WidgetTest;

TEST_F(TweenWidgetsTest, SlidingPanelMovesBetweenItsTwoPositionsOnGameTime)
{
    GameObject& node = Node("Card");
    auto& panel = node.AddComponent<TweenTranslate>();
    panel._startPosition = Vector2(-600.0f, 0.0f);
    panel._targetPosition = Vector2(0.0f, 0.0f);
    panel._ease = engine::Ease::Linear;
    node.SetActive(true);
    auto& rect = engine::RectTransform::Of(node);
    EXPECT_TRUE(Near(rect.anchoredPosition(), Vector2(-600.0f, 0.0f))) << "starts off";

    panel.SetActive(true, 0.5f, false);
    // These two frames use up the 0.5 s delay exactly, so the next frame of game time is the first
    // to move the panel.
    Frames(2, 0.25f);
    EXPECT_TRUE(Near(rect.anchoredPosition(), Vector2(-600.0f, 0.0f))) << "waits for its delay";
    panel.SetActive(true, 2.0f, false);
    engine::Time::SetTimeScale(0.0f);
    Frames(4, 0.25f);
    EXPECT_TRUE(Near(rect.anchoredPosition(), Vector2(-600.0f, 0.0f))) << "game time";
    engine::Time::SetTimeScale(1.0f);
    // -300 is half of the 600 units, so the slide takes 0.5 s. Had the second request's delay of 2
    // s been taken over, the panel would still be at -600.
    Frames(1, 0.25f);
    EXPECT_TRUE(Near(rect.anchoredPosition(), Vector2(-300.0f, 0.0f)))
        << "asking again for the same state changed nothing, not even the delay";
    Frames(1, 0.25f);
    EXPECT_TRUE(Near(rect.anchoredPosition(), Vector2(0.0f, 0.0f)));
    EXPECT_TRUE(panel.isActive());

    panel.Toggle();
    Frames(1, 0.25f);
    EXPECT_TRUE(Near(rect.anchoredPosition(), Vector2(-300.0f, 0.0f))) << "toggled out with no delay";
    // The second argument of this call means "immediately"; it is not the delay that the
    // three-argument calls above pass. It interrupts the slide out at its midpoint.
    panel.SetActive(true, true);
    EXPECT_TRUE(Near(rect.anchoredPosition(), Vector2(0.0f, 0.0f))) << "immediately";
    // Long enough for the interrupted slide to finish, so a tween left running would carry the
    // panel back to -600.
    Frames(2, 0.25f);
    EXPECT_TRUE(Near(rect.anchoredPosition(), Vector2(0.0f, 0.0f))) << "the slide out was stopped";
}

TEST_F(TweenWidgetsTest, SlidingPanelShownOnEnableSlidesInAfterHalfASecond)
{
    GameObject& node = Node("Toast");
    auto& panel = node.AddComponent<TweenTranslate>();
    panel._initState = true;
    panel._animateOnEnable = true;
    panel._startPosition = Vector2(0.0f, 400.0f);
    panel._targetPosition = Vector2(0.0f, 0.0f);
    panel._ease = engine::Ease::Linear;
    node.SetActive(true);
    auto& rect = engine::RectTransform::Of(node);
    EXPECT_TRUE(Near(rect.anchoredPosition(), Vector2(0.0f, 400.0f)));
    // 0.75 s is the 0.5 s delay plus half of the 0.5 s slide, which leaves 200 of the 400 units.
    Frames(3, 0.25f);
    EXPECT_TRUE(Near(rect.anchoredPosition(), Vector2(0.0f, 200.0f)));
    Frames(1, 0.25f);
    EXPECT_TRUE(Near(rect.anchoredPosition(), Vector2(0.0f, 0.0f)));
}

TEST_F(TweenWidgetsTest, CallToActionLoopsOnRealTimeResumesOnEnableAndEndsWithStop)
{
    GameObject& node = Node("Play");
    auto& cta = node.AddComponent<ButtonCTAAnimation>();
    cta._playOnEnable = true;
    engine::Time::SetTimeScale(0.0f);
    node.SetActive(true);
    Frames(1, 0.15f);
    EXPECT_GT(std::abs(Scale(node) - 1.0f), 0.01f) << "the scale punch runs on real time";
    // 0.6 s have passed by the next check, where the scale punch is over. The three frames after
    // it lead to 1.05 s, inside the rotation punch.
    Frames(3, 0.15f);
    EXPECT_NEAR(Scale(node), 1.0f, 1e-4f) << "the punch settles";
    Frames(3, 0.15f);
    EXPECT_GT(std::abs(ViewAngle(node.transform())), 0.5f) << "then the rotation punch";

    node.SetActive(false);
    // With this flag off, only the widget's memory of having been playing can start it again on
    // the next enable.
    cta._playOnEnable = false;
    node.SetActive(true);
    EXPECT_TRUE(cta.isPlaying()) << "it was playing, so it plays again";
    EXPECT_NEAR(ViewAngle(node.transform()), 0.0f, 1e-4f) << "from a reset pose";
    Frames(1, 0.15f);
    EXPECT_GT(std::abs(Scale(node) - 1.0f), 0.01f);

    cta.Stop();
    EXPECT_FLOAT_EQ(Scale(node), 1.0f);
    Frames(30, 0.15f);
    EXPECT_FLOAT_EQ(Scale(node), 1.0f);
    // The same disable and enable that resumed the loop above must not do so now, because Stop
    // also ends the wish to resume.
    node.SetActive(false);
    node.SetActive(true);
    EXPECT_FALSE(cta.isPlaying());
    EXPECT_FALSE(engine::Tween::IsTweening(cta));
}

TEST_F(TweenWidgetsTest, ShineSweepsAcrossTheElementAndLoopsAfterItsDelay)
{
    GameObject& node = Node("Offer", Vector2(200.0f, 100.0f));
    GameObject& shineNode = GameObject::Create("Shine", &node.transform());
    auto& shine = engine::RectTransform::Of(shineNode);
    auto& tween = node.AddComponent<ShineTween>();
    tween._shineRect = &shine;
    tween._ease = engine::Ease::Linear;
    tween._loop = true;
    node.SetActive(true);
    // The shine waits one full element width, 200 units, to the left of centre.
    EXPECT_TRUE(Near(shine.anchoredPosition(), Vector2(-200.0f, 0.0f)));

    // 0.5 s of linear movement covers 200 units, half of a pass that takes 1 s.
    Frames(2, 0.25f);
    EXPECT_TRUE(Near(shine.anchoredPosition(), Vector2(0.0f, 0.0f)));
    Frames(2, 0.25f);
    EXPECT_TRUE(Near(shine.anchoredPosition(), Vector2(-200.0f, 0.0f)))
        << "the pass ended and the next waits";
    // The total is now 3 s: a pass of 1 s and a delay of 2 s. The next pass starts here, so two
    // more frames bring the shine back to the centre.
    Frames(8, 0.25f);
    EXPECT_TRUE(Near(shine.anchoredPosition(), Vector2(-200.0f, 0.0f))) << "still in the 2 s loop delay";
    Frames(2, 0.25f);
    EXPECT_TRUE(Near(shine.anchoredPosition(), Vector2(0.0f, 0.0f))) << "passes every 3 s";

    node.SetActive(false);
    // 4 s is more than one whole cycle of 3 s, so a loop that had survived the disable would have
    // had time to start another pass.
    Frames(16, 0.25f);
    EXPECT_TRUE(Near(shine.anchoredPosition(), Vector2(0.0f, 0.0f)))
        << "a disable ends the loop where it stands";
    EXPECT_FALSE(engine::Tween::IsTweening(shine));
}

TEST_F(TweenWidgetsTest, WiggleSwingsThroughItsTableScaledByTheAmplitude)
{
    GameObject& node = Node("Tile");
    auto& wiggle = node.AddComponent<WiggleTween>();
    wiggle._amplitudeMultiplier = 2.0f;
    wiggle._playOnEnable = false;
    node.SetActive(true);
    engine::Time::SetTimeScale(0.0f);
    wiggle.Play();

    struct Step
    {
        int frames;
        float angle;
    };
    // The checks fall at 0.2, 0.4, 0.6, 0.9 and 1.0 s. With the multiplier of 2 taken out, the
    // swings are 20, -15, 5 and -1 degrees, ending at 0.
    const Step steps[] = {{2, 40.0f}, {2, -30.0f}, {2, 10.0f}, {3, -2.0f}, {1, 0.0f}};
    for (const Step& step : steps)
    {
        Frames(step.frames, 0.1f);
        EXPECT_NEAR(ViewAngle(node.transform()), step.angle, 1e-3f);
    }
    EXPECT_FLOAT_EQ(wiggle.Duration(), 1.0f);
}

TEST_F(TweenWidgetsTest, BounceGrowsFromItsStartScalePastThePeakAndSettles)
{
    GameObject& node = Node("Badge");
    auto& bounce = node.AddComponent<BounceUI>();
    bounce._delay = 0.1f;
    bounce._duration = 0.5f;
    node.SetActive(true);
    // The start scale is applied on activation, before the delay runs, so the badge is not seen at
    // full size first.
    EXPECT_FLOAT_EQ(Scale(node), 0.5f);
    Frames(1, 0.1f);
    EXPECT_NEAR(Scale(node), 0.5f, 1e-5f) << "its delay";
    // 0.3 s is 0.6 of the 0.5 s duration. The remaining 0.2 s take the scale from 1.2 down to 1.
    Frames(3, 0.1f);
    EXPECT_NEAR(Scale(node), 1.2f, 1e-5f) << "the peak after 0.6 of the duration";
    Frames(2, 0.1f);
    EXPECT_NEAR(Scale(node), 1.0f, 1e-5f);

    node.SetActive(false);
    node.SetActive(true);
    EXPECT_FLOAT_EQ(Scale(node), 0.5f) << "every enable bounces again";
}

TEST_F(TweenWidgetsTest, WaveGrowsFadesAndHidesOnGameTimeReadyForTheNext)
{
    GameObject& node = Node("Display");
    GameObject& ring = GameObject::Create("Ring", &node.transform());
    ring.SetActive(false);
    auto& group = ring.AddComponent<engine::CanvasGroup>();
    auto& wave = node.AddComponent<WaweAnimation>();
    wave._waweObject = &ring;
    wave._delayBeforeFade = 0.1f;
    node.SetActive(true);
    EXPECT_EQ(WaweAnimation::Instance(), &wave);

    Frames(1, 0.1f);
    wave.PlayAnimation(); // the first step runs at once with this frame's 0.1 s
    EXPECT_TRUE(ring.activeSelf());
    // The scale gains 0.275 for each 0.1 s. The alpha first sits out the 0.1 s delay and then
    // loses a third for each 0.1 s, which gives 2/3 at the second step.
    EXPECT_NEAR(Scale(ring), 1.275f, 1e-4f);
    EXPECT_FLOAT_EQ(group.alpha(), 1.0f);
    Frames(1, 0.1f);
    EXPECT_NEAR(Scale(ring), 1.55f, 1e-4f);
    EXPECT_NEAR(group.alpha(), 2.0f / 3.0f, 1e-4f);
    engine::Time::SetTimeScale(0.0f);
    Frames(5, 0.1f);
    EXPECT_NEAR(Scale(ring), 1.55f, 1e-4f) << "frame time is game time";
    engine::Time::SetTimeScale(1.0f);
    // These are steps three and four. The delay of 0.1 s and three fade steps make 0.4 s, after
    // which the ring is hidden and its scale and alpha are put back to 1, so that the next wave
    // starts from the full state.
    Frames(2, 0.1f);
    EXPECT_FALSE(ring.activeSelf());
    EXPECT_FLOAT_EQ(Scale(ring), 1.0f);
    EXPECT_FLOAT_EQ(group.alpha(), 1.0f);

    GameObject::Destroy(node);
    // A frame runs before the check, so the instance does not have to be cleared within the
    // Destroy call itself.
    Frames(1);
    EXPECT_EQ(WaweAnimation::Instance(), nullptr);
}

TEST_F(TweenWidgetsTest, PunchesSettleBackOnTheirStartPose)
{
    GameObject& node = Node("Card");
    auto& rotation = node.AddComponent<PunchRotation>();
    auto& scale = node.AddComponent<PunchScale>();
    node.SetActive(true);

    rotation.Apply();
    scale.Apply();
    // One short step catches both punches away from rest. The four frames further down bring the
    // total to 0.25 s, the length of a punch.
    Frames(1, 0.05f);
    EXPECT_GT(std::abs(ViewAngle(node.transform())), 1.0f);
    EXPECT_GT(Scale(node), 1.0f);
    Frames(4, 0.05f);
    EXPECT_NEAR(ViewAngle(node.transform()), 0.0f, 1e-3f);
    EXPECT_NEAR(Scale(node), 1.0f, 1e-5f);
}

TEST_F(TweenWidgetsTest, IdlePunchReplaysTheShineEachCycleUntilStopped)
{
    GameObject& parent = Node("Row");
    // The tilt makes the child's world and local rotations differ. With the parent at 30 degrees,
    // a world rotation of zero means a local one of -30, so the check after StopIdle can tell
    // which of them was reset.
    parent.transform().SetLocalEulerAngles(Vector3(0.0f, 0.0f, 30.0f));
    GameObject& node = GameObject::Create("Chest", &parent.transform());
    auto& punch = node.AddComponent<PunchRotation>();
    float shine = 0.0f;
    int shines = 0;
    // The shine is played backwards from 1 to 0, and reaching the start fires the rewind callback,
    // so the counter goes up once for each finished shine. Auto-kill is off because this one tween
    // has to survive to be replayed in each cycle.
    engine::TweenHandle shineTween =
        engine::Tween::To<float>([&] { return shine; }, [&](float v) { shine = v; }, 1.0f, 0.1f)
            .SetEase(engine::Ease::Linear)
            .SetAutoKill(false)
            .OnRewind([&] { ++shines; });
    // Paused so that it does not run by itself from the moment it is created; the punch decides
    // when it plays.
    shineTween.Pause();
    punch._shinyTweener = shineTween;
    parent.SetActive(true);

    punch.PlayIdle();
    Frames(5, 0.05f);
    EXPECT_EQ(shines, 0) << "the punch comes first";
    // 0.3 s in total: the 0.25 s punch and then half of the 0.1 s shine.
    Frames(1, 0.05f);
    EXPECT_NEAR(shine, 0.5f, 1e-4f) << "the shine plays backwards from its end";
    // This leads to 1.55 s. The first shine ended at 0.35 s and the second cycle began at 1.35 s,
    // so its shine ends at 1.70 s, within the four frames that follow.
    Frames(25, 0.05f);
    EXPECT_EQ(shines, 1) << "one cycle: punch 0.25 s, shine, 1 s";
    Frames(4, 0.05f);
    EXPECT_EQ(shines, 2);
    EXPECT_TRUE(punch.isIdlePlaying());

    punch.StopIdle();
    EXPECT_FALSE(punch.isIdlePlaying());
    EXPECT_TRUE(Near(node.transform().eulerAngles(), Vector3::zero, 1e-3f))
        << "the world rotation, not the local";
    // 1.5 s is longer than a cycle of 1.35 s, so a loop still running would have raised the count.
    Frames(30, 0.05f);
    EXPECT_EQ(shines, 2);

    punch.PlayIdle();
    Frames(2, 0.05f);
    ASSERT_GT(std::abs(ViewAngle(node.transform())), 1.0f) << "mid-punch";
    node.SetActive(false);
    EXPECT_FALSE(punch.isIdlePlaying()) << "disabling ends the loop too";
    EXPECT_NEAR(ViewAngle(node.transform()), 0.0f, 1e-3f) << "settled on the pose it started from";
    Frames(30, 0.05f);
    EXPECT_EQ(shines, 2);
}

class AttentionNotificationTest : public WidgetTest
{
protected:
    // Leaves the badge for the test to activate, so the connected listener also hears the first
    // notice that it is shown.
    AttentionNotification& MakeBadge(bool playOnEnable, bool repeat)
    {
        GameObject& node = Node("Badge");
        auto& badge = node.AddComponent<AttentionNotification>();
        badge._playOnEnable = playOnEnable;
        badge.doRepeat = repeat;
        connection = badge.OnStateUpdated.Connect([this](bool shown) { states.push_back(shown); });
        return badge;
    }

    std::vector<bool> states;
    engine::Connection connection;
};

TEST_F(AttentionNotificationTest, PlayShowsTheBadgeAndPlaysOneCycleOnRealTime)
{
    for (const bool playOnEnable : {false, true})
    {
        SCOPED_TRACE(playOnEnable ? "plays on enable too" : "plays only when asked");
        TearDown();
        SetUp();
        states.clear();
        AttentionNotification& badge = MakeBadge(playOnEnable, false);
        engine::Time::SetTimeScale(0.0f);

        // Play activates the object. With playOnEnable set, that activation asks for the animation
        // as well, and the two requests must end in a single tween and a single notice.
        badge.Play();
        EXPECT_TRUE(badge.gameObject().activeSelf());
        EXPECT_EQ(states, std::vector<bool>{true});
        EXPECT_EQ(engine::Tween::ActiveCount(), 1) << "one animation, however it was started";
        EXPECT_FLOAT_EQ(Scale(badge.gameObject()), 0.0f);
        Frames(1, 0.25f);
        EXPECT_NEAR(Scale(badge.gameObject()), 1.0f, 1e-5f) << "grown after 0.25 s";
        // With the 0.25 s above this makes 5.25 s, exactly one cycle.
        Frames(20, 0.25f);
        EXPECT_FALSE(badge.isPlaying()) << "one 5.25 s cycle";
        EXPECT_NEAR(Scale(badge.gameObject()), 1.0f, 1e-5f) << "and it stays shown";
    }
}

TEST_F(AttentionNotificationTest, RepeatingBadgeLoopsWhileEnabledAndStopsWithDisableOrStop)
{
    AttentionNotification& badge = MakeBadge(true, true);
    badge.gameObject().SetActive(true);
    // 21 frames of 0.25 s complete the first cycle of 5.25 s. The 0.05 s after that fall in the
    // 0.25 s growth of the second one, where the scale is still small.
    Frames(21, 0.25f);
    EXPECT_TRUE(badge.isPlaying());
    Frames(1, 0.05f);
    EXPECT_LT(Scale(badge.gameObject()), 0.8f) << "popping in again in its second cycle";

    badge.gameObject().SetActive(false);
    EXPECT_FALSE(badge.isPlaying());
    EXPECT_FLOAT_EQ(Scale(badge.gameObject()), 0.0f);
    badge.gameObject().SetActive(true);
    EXPECT_TRUE(badge.isPlaying());

    badge.Stop();
    EXPECT_FALSE(badge.gameObject().activeSelf());
    EXPECT_FALSE(badge.isPlaying());
    // Two enables and two disables, in order. Stop hides the badge by deactivating it and adds one
    // false, not a second notice of its own.
    EXPECT_EQ(states, (std::vector<bool>{true, false, true, false}));
}

}
}
