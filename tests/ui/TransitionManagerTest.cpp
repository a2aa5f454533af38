/*
 * Tests a full screen transition driven through static calls: FadeIn covers the screen and then
 * runs a callback, FadeOut uncovers it and then hides the image. The fixture wakes the component
 * once and leaves its image inactive. Time moves in fixed frames, so the tests look just before
 * and just after each deadline, including the watchdog that lifts a cover left up too long.
 */
#include "ui/root/TransitionManager.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Templates.h"
#include "engine/ui/Image.h"
#include "tests/support/game/GameTest.h"

namespace snowsling
{
namespace
{

// Frames of 0.05 s keep the arithmetic on whole frames: 1.5 s is frame 30.
constexpr float kStep = 0.05f;

class TransitionManagerTest : public tests::LoggedGameTest
{
protected:
    void SetUp() override
    {
        LoggedGameTest::SetUp();
        {
            // The inner scope closes the batch before the object is deactivated below; with the
            // batch still open, the manager would not have woken yet.
            engine::CreationBatch batch;
            engine::GameObject& node = engine::GameObject::Create("Transition");
            target = &node.AddComponent<engine::Image>();
            TransitionManager& manager = node.AddComponent<TransitionManager>();
            manager.SetMaterial(engine::UiMaterial("UI/Transition"));
            manager.SetTarget(target);
        }
        target->gameObject().SetActive(false); // uncovered, its manager awake
    }

    // Adding a half rounds to the nearest frame. 1.45 / 0.05 can come out slightly under 29, and a
    // plain cast would then run 28 frames.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / kStep + 0.5f), kStep); }

    int Errors(const std::string& text) const
    {
        int count = 0;
        for (const engine::LogMessage& entry : log->messages)
            count += entry.type == engine::LogType::Error && entry.text == text ? 1 : 0;
        return count;
    }

    engine::Image* target = nullptr;
};

TEST_F(TransitionManagerTest, FadeInCoversThenCallsBackAndFadeOutUncoversThenHides)
{
    int covered = 0;
    TransitionManager::FadeIn([&covered] { ++covered; }, 1.0f);
    EXPECT_TRUE(target->gameObject().activeSelf());
    EXPECT_EQ(target->material().name(), "UI/Transition") << "the target draws with the component's copy";
    EXPECT_FLOAT_EQ(target->material().GetFloat("_Rotation"), TransitionManager::FADE_IN_ROTATION);
    // 1.45 s is 29 frames, one short of the deadline at frame 30. The next 0.1 s reaches frame 31,
    // by which time the callback must have run once.
    Seconds(1.45f);
    EXPECT_EQ(covered, 0);
    Seconds(0.1f);
    EXPECT_EQ(covered, 1) << "the callback runs at 1.5 x the duration";
    EXPECT_FLOAT_EQ(target->material().GetFloat("_OffsetX"), -1.0f);
    EXPECT_FLOAT_EQ(target->material().GetFloat("_Width"), 0.01f);

    TransitionManager::FadeOut(1.0f);
    EXPECT_FLOAT_EQ(target->material().GetFloat("_Rotation"), TransitionManager::FADE_OUT_ROTATION);
    EXPECT_FLOAT_EQ(target->material().GetFloat("_OffsetX"), 1.0f);
    // 1.7 s is 34 frames and the deadline of 1.75 s is frame 35, so the image is still up here and
    // gone two frames later.
    Seconds(1.7f);
    EXPECT_TRUE(TransitionManager::IsCovered());
    Seconds(0.1f);
    EXPECT_FALSE(TransitionManager::IsCovered()) << "the image goes at 1.75 x the duration";
    EXPECT_EQ(covered, 1);
}

TEST_F(TransitionManagerTest, FadeOutWhenUncoveredDoesNothing)
{
    TransitionManager::FadeOut(1.0f);
    EXPECT_FALSE(target->gameObject().activeSelf());
    // No fade has run yet, so a missing property shows that the call returned before touching the
    // material.
    EXPECT_FALSE(target->material().HasProperty("_Rotation"));
}

TEST_F(TransitionManagerTest, AFadeInDuringAFadeOutEndsItThenCoversAfresh)
{
    TransitionManager::FadeIn({}, 1.0f);
    Seconds(2.0f);
    TransitionManager::FadeOut(1.0f);
    // The fade out has 1.25 s left of its 1.75 s. Had it kept running, it would hide the image
    // within the 1.55 s that follow, and the last check would fail.
    Seconds(0.5f);
    int covered = 0;
    TransitionManager::FadeIn([&covered] { ++covered; }, 1.0f);
    EXPECT_TRUE(target->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(target->material().GetFloat("_OffsetX"), 1.0f) << "starts from its initial values";
    EXPECT_FLOAT_EQ(target->material().GetFloat("_Width"), 1.0f);
    Seconds(1.55f);
    EXPECT_EQ(covered, 1);
    EXPECT_TRUE(TransitionManager::IsCovered());
}

// Two restarts, each followed by a level load within 7 s, leave no watchdog behind; a third
// with no load after it is lifted by the watchdog.
TEST_F(TransitionManagerTest, AWatchdogLiftsACoverLeftUpForSevenSeconds)
{
    // A round lasts 5 s, so a watchdog left over from the first would fire 2 s into the second,
    // while the screen is covered again. The 10 s afterwards outlast the second round's watchdog
    // too.
    for (int restart = 0; restart < 2; ++restart)
    {
        TransitionManager::FadeIn({}, 1.0f);
        Seconds(3.0f);
        TransitionManager::FadeOut(1.0f);
        Seconds(2.0f);
    }
    Seconds(10.0f);
    EXPECT_EQ(Errors("White screen: auto delayed FadeOut"), 0);

    TransitionManager::FadeIn({}, 1.0f);
    // 6.9 s is frame 138 and the watchdog is due at frame 140, so the next 0.2 s passes it. The
    // last 2 s give the fade out it starts time to finish.
    Seconds(6.9f);
    EXPECT_TRUE(TransitionManager::IsCovered());
    EXPECT_EQ(Errors("White screen: auto delayed FadeOut"), 0);
    Seconds(0.2f);
    EXPECT_EQ(Errors("White screen: auto delayed FadeOut"), 1);
    Seconds(2.0f);
    EXPECT_FALSE(TransitionManager::IsCovered());
}

TEST_F(TransitionManagerTest, WithoutATargetFadeInStillCallsBack)
{
    engine::ResetAllStatics(); // no transition component any more
    int covered = 0;
    TransitionManager::FadeIn([&covered] { ++covered; }, 1.0f);
    // No frame has run, so the callback must come from inside FadeIn itself; a caller waiting for
    // the cover is not left hanging.
    EXPECT_EQ(covered, 1);
    EXPECT_FALSE(TransitionManager::IsCovered());
}

}
}
