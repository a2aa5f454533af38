/*
 * Steps tweens, particles and image effects through simulated frames and checks their state at
 * chosen moments. Frames takes a count and a step in seconds, so the elapsed time is their
 * product, to be compared with the durations set in the test. Counters raised by the completion
 * callbacks show both that a notice came and that it was not repeated.
 */
#include "engine/ui/UiTweens.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImageEffect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiParticles.h"
#include "tests/support/EngineTest.h"

namespace engine
{
namespace
{

class UiTweensTest : public tests::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        GameObject& root = GameObject::Create("Canvas");
        canvas = &root.AddComponent<Canvas>();
    }

    GameObject& Child(const char* name) { return GameObject::Create(name, &canvas->transform()); }

    Canvas* canvas = nullptr;
};

TEST_F(UiTweensTest, AnchoredPositionAndGroupAlphaReachTheirEndsThroughFrames)
{
    GameObject& popup = Child("Popup");
    RectTransform& rect = RectTransform::Of(popup);
    CanvasGroup& group = popup.AddComponent<CanvasGroup>();
    group.SetAlpha(0.0f);
    rect.SetAnchoredPosition(Vector2(0.0f, -400.0f));

    int completed = 0;
    // Linear easing makes the halfway values easy to state: after 5 × 0.05 = 0.25 s of 0.5 s, y is
    // -200 and alpha 0.5.
    UiTweens::AnchorPos(rect, Vector2(0.0f, 0.0f), 0.5f).SetEase(Ease::Linear).OnComplete([&] {
        ++completed;
    });
    UiTweens::Fade(group, 1.0f, 0.5f).SetEase(Ease::Linear);

    Frames(5, 0.05f);
    EXPECT_NEAR(rect.anchoredPosition().y, -200.0f, 1e-2f);
    EXPECT_NEAR(group.alpha(), 0.5f, 1e-4f);
    Frames(5, 0.05f);
    EXPECT_EQ(rect.anchoredPosition(), Vector2(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(group.alpha(), 1.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(UiTweensTest, ValueTweensWriteThroughTheComponentsSetters)
{
    GameObject& label = Child("Label");
    Text& text = label.AddComponent<Text>();
    RectTransform& rect = text.rectTransform();
    text.SetFontSize(20.0f);

    UiTweens::FontSize(text, 40.0f, 0.2f);
    // The cast makes overload resolution see the Graphic base instead of Text.
    UiTweens::Fade(static_cast<Graphic&>(text), 0.25f, 0.2f);
    UiTweens::SizeDelta(rect, Vector2(300.0f, 50.0f), 0.2f);
    UiTweens::Scale(rect, 2.0f, 0.2f);
    UiTweens::Rotate(rect, 90.0f, 0.2f);
    // This runs 0.3 s for tweens of 0.2 s, so the checks also show that values stop at their
    // targets and do not overshoot.
    Frames(3, 0.1f);

    EXPECT_FLOAT_EQ(text.fontSizeSet(), 40.0f);
    EXPECT_FLOAT_EQ(text.color().a, 0.25f);
    // Fading changes alpha alone; red keeps its 1.
    EXPECT_FLOAT_EQ(text.color().r, 1.0f);
    EXPECT_EQ(rect.sizeDelta(), Vector2(300.0f, 50.0f));
    // The single factor applies to x and y, while z stays 1.
    EXPECT_EQ(rect.transform().localScale(), Vector3(2.0f, 2.0f, 1.0f));
    EXPECT_NEAR(rect.transform().localEulerAngles().z, 90.0f, 1e-3f);
}

TEST_F(UiTweensTest, PunchAndShakeEndWhereTheyStartedAndDieWithTheirTarget)
{
    GameObject& button = Child("Button");
    RectTransform& rect = RectTransform::Of(button);
    rect.SetAnchoredPosition(Vector2(10.0f, 20.0f));

    UiTweens::PunchAnchorPos(rect, Vector2(0.0f, 30.0f), 0.3f);
    UiTweens::ShakeRotation(rect, 0.3f, 15.0f);
    Frames(1, 0.05f); // a sixth of the way: the top of the first swing
    // The first swing reaches five sixths of the punch: 20 + 25 = 45.
    EXPECT_NEAR(rect.anchoredPosition().y, 20.0f + 30.0f * 5.0f / 6.0f, 1e-3f);
    // Eight frames make 0.4 s, past the end of both 0.3 s tweens.
    Frames(7, 0.05f);
    EXPECT_EQ(rect.anchoredPosition(), Vector2(10.0f, 20.0f));
    EXPECT_EQ(rect.transform().localRotation(), Quaternion::identity);

    UiTweens::PunchScale(rect, Vector3(0.2f, 0.2f, 0.0f), 1.0f);
    Frames(1, 0.05f);
    EXPECT_TRUE(Tween::IsTweening(rect));
    Object::Destroy(button);
    // Only 0.15 s of the 1 s punch has passed by now, so a count of zero comes from the destroyed
    // target and not from a tween that ran out.
    Frames(2, 0.05f);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(UiTweensTest, ParticlesFinishOnceAfterDurationAndLifetime)
{
    UiParticles& particles = Child("Sparkles").AddComponent<UiParticles>();
    particles.SetDuration(0.5f);
    particles.SetLifetime(0.25f);
    particles.SetBurstCount(40);
    particles.SetRate(1.5f);
    int finished = 0;
    Connection connection = particles.finished().Connect([&] { ++finished; });

    particles.Play();
    // The rate of 1.5 was limited to 1 when it was set.
    EXPECT_FLOAT_EQ(particles.rate(), 1.0f);
    EXPECT_EQ(particles.emittedCount(), 40);
    // Emission ends at 0.5 s and the last particles can live 0.25 s longer, so play ends at 0.75
    // s: at 0.6 s it still runs without emitting, at 0.8 s it has finished.
    Frames(6, 0.1f);
    EXPECT_FALSE(particles.isEmitting());
    EXPECT_TRUE(particles.isPlaying());
    EXPECT_EQ(finished, 0);
    Frames(2, 0.1f);
    EXPECT_FALSE(particles.isPlaying());
    EXPECT_EQ(finished, 1);
    Frames(10, 0.1f);
    EXPECT_EQ(finished, 1);

    // Stop lets the last particles die out, then notifies; Clear ends silently.
    particles.Play();
    Frames(1, 0.1f);
    particles.Stop();
    // At 0.2 s after the stop, particles can still be within their 0.25 s lifetime; the next
    // frame, at 0.3 s, is past it and brings the notice.
    Frames(2, 0.1f);
    EXPECT_EQ(finished, 1);
    Frames(1, 0.1f);
    EXPECT_EQ(finished, 2);
    particles.Play();
    particles.Clear();
    Frames(20, 0.1f);
    EXPECT_EQ(finished, 2);
    // The play cut short by Clear is counted too.
    EXPECT_EQ(particles.playCount(), 3);
}

TEST_F(UiTweensTest, EffectsRunOnGameTimeUnlessSwitchedToRealTime)
{
    ImageEffect& scaled = Child("Flash").AddComponent<ImageEffect>();
    ImageEffect& unscaled = Child("Blur").AddComponent<ImageEffect>();
    unscaled.SetUseUnscaledTime(true);
    int finished = 0;
    Connection a = scaled.finished().Connect([&] { ++finished; });
    Connection b = unscaled.finished().Connect([&] { ++finished; });
    scaled.SetDuration(0.3f);
    unscaled.SetDuration(0.3f);
    scaled.SetIntensity(-2.0f);
    // A negative intensity is raised to 0.
    EXPECT_FLOAT_EQ(scaled.intensity(), 0.0f);

    // At time scale 0 game time stands still, so the scaled effect stays at its start, while the
    // other passes its 0.3 s within 0.4 s of real time and gives the one notice.
    Time::SetTimeScale(0.0f);
    scaled.Play();
    unscaled.Play();
    Frames(4, 0.1f);
    EXPECT_TRUE(scaled.isPlaying());
    EXPECT_FLOAT_EQ(scaled.normalizedTime(), 0.0f);
    EXPECT_FALSE(unscaled.isPlaying());
    EXPECT_EQ(finished, 1);

    // Stopping a running effect notifies within the call, with no frame needed; stopping it again
    // when idle adds nothing.
    scaled.Stop();
    EXPECT_EQ(finished, 2);
    scaled.Stop();
    EXPECT_EQ(finished, 2);
}

}
}
