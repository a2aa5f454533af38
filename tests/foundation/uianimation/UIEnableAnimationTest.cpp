/*
 * Tests UI components that play a fade, slide or scale whenever their object is enabled, along
 * with the helper that rebuilds a layout during such changes. Each test adds components to an
 * inactive object, sets their fields, activates it and steps frames of a chosen length, so
 * progress can be computed exactly. Disabling midway separates the types: a fade stays where it
 * is, while a move or scale returns to the value it had on waking. The last tests count the
 * helper's rebuilds and check a logger that turns itself off.
 */
#include "foundation/uianimation/UIEnableAnimation.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "foundation/uianimation/DynamicLayoutHelper.h"
#include "foundation/uianimation/UIEnableFadeAnimation.h"
#include "foundation/uianimation/UIEnableMoveAnimation.h"
#include "foundation/uianimation/UIEnableScaleAnimation.h"
#include "foundation/uianimation/UIRebuildLogger.h"
#include "tests/support/MathAssertions.h"
#include "tests/support/game/GameTest.h"

namespace snowsling::tests
{
namespace
{

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using engine::tests::Near;

/// A root canvas with one element below it, created inactive so that its editor data can be
/// set before it wakes, as a template does.
class UIEnableAnimationTest : public GameTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the objects below are created in the game it
        // prepares.
        GameTest::SetUp();
        canvas = &GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        element = &GameObject::Create("Element", &canvas->transform());
        element->SetActive(false);
    }

    GameObject* canvas = nullptr;
    GameObject* element = nullptr;
};

TEST_F(UIEnableAnimationTest, FadeStartsFromZeroOnEveryEnableAndStopsWhereItStandsOnDisable)
{
    auto& group = element->AddComponent<engine::CanvasGroup>();
    auto& fade = element->AddComponent<UIEnableFadeAnimation>();
    fade.fadeDuration = 1.0f;
    fade.fadeEase = engine::Ease::Linear;

    element->SetActive(true);
    EXPECT_EQ(fade.canvasGroup.TryGet(), &group) << "the group of its own object";
    EXPECT_FLOAT_EQ(group.alpha(), 0.0f);
    Frames(1, 0.25f);
    // One frame of 0.25 s in a linear fade of 1 s gives alpha 0.25.
    EXPECT_NEAR(group.alpha(), 0.25f, 1e-5f);

    element->SetActive(false);
    Frames(2, 0.25f);
    EXPECT_NEAR(group.alpha(), 0.25f, 1e-5f) << "a disabled fade keeps its partial alpha";

    element->SetActive(true);
    // Enabling starts over from 0 and does not resume at the kept 0.25, so four more
    // quarter-second frames are needed to reach 1.
    EXPECT_FLOAT_EQ(group.alpha(), 0.0f);
    Frames(4, 0.25f);
    EXPECT_FLOAT_EQ(group.alpha(), 1.0f);
}

TEST_F(UIEnableAnimationTest, FadeWaitsForItsDelayAndRunsOnGameTime)
{
    auto& group = element->AddComponent<engine::CanvasGroup>();
    auto& fade = element->AddComponent<UIEnableFadeAnimation>();
    fade.fadeDelay = 0.5f;
    element->SetActive(true);

    Frames(2, 0.25f);
    EXPECT_FLOAT_EQ(group.alpha(), 0.0f) << "still in its delay";
    // Ten frames pass with game time standing still. Had they counted, the fade would be far past
    // its start.
    engine::Time::SetTimeScale(0.0f);
    Frames(10, 0.25f);
    EXPECT_FLOAT_EQ(group.alpha(), 0.0f) << "time scale 0 stops it";
    engine::Time::SetTimeScale(1.0f);
    Frames(2, 0.25f);
    // The delay used up the first 0.5 s, so the last two frames are 0.5 s of fading. With the
    // default duration of 1 s that is halfway, and out-sine gives sin(pi / 4), about 0.71.
    EXPECT_NEAR(group.alpha(), std::sin(0.5f * engine::Mathf::PI / 2.0f), 1e-5f) << "out-sine by default";
}

TEST_F(UIEnableAnimationTest, MoveSlidesInFromTheOffsetAndDisableSnapsBackToTheWakePosition)
{
    auto& rect = engine::RectTransform::Of(*element);
    rect.SetAnchoredPosition(Vector2(10.0f, 20.0f));
    auto& move = element->AddComponent<UIEnableMoveAnimation>();
    move.moveFromLocalOffset = Vector3(-100.0f, 0.0f, 0.0f);
    move.moveEase = engine::Ease::Linear;

    element->SetActive(true);
    // The start is the wake position plus the offset, 10 - 100 = -90. After 0.5 s of a 1 s linear
    // move it is halfway back, at -40.
    EXPECT_TRUE(Near(rect.anchoredPosition(), Vector2(-90.0f, 20.0f), 1e-4f));
    Frames(2, 0.25f);
    EXPECT_TRUE(Near(rect.anchoredPosition(), Vector2(-40.0f, 20.0f), 1e-4f));

    element->SetActive(false);
    EXPECT_TRUE(Near(rect.anchoredPosition(), Vector2(10.0f, 20.0f), 1e-4f)) << "back at once";

    element->SetActive(true);
    EXPECT_TRUE(Near(rect.anchoredPosition(), Vector2(-90.0f, 20.0f), 1e-4f))
        << "again from there plus the offset";
    // A full second brings it to the wake position again; offsets do not add up over repeated
    // enables.
    Frames(4, 0.25f);
    EXPECT_TRUE(Near(rect.anchoredPosition(), Vector2(10.0f, 20.0f), 1e-4f));
}

TEST_F(UIEnableAnimationTest, MoveOfAPlainTransformUsesItsLocalPosition)
{
    GameObject& prop = GameObject::Create("Prop");
    prop.SetActive(false);
    prop.transform().SetLocalPosition(Vector3(1.0f, 2.0f, 3.0f));
    auto& move = prop.AddComponent<UIEnableMoveAnimation>();
    move.moveFromLocalOffset = Vector3(0.0f, 0.0f, 4.0f);
    prop.SetActive(true);
    EXPECT_TRUE(Near(prop.transform().localPosition(), Vector3(1.0f, 2.0f, 7.0f), 1e-5f));
    // The ease is left at its default because only the two ends are checked: z starts at 3 + 4 = 7
    // and finishes at 3.
    Frames(4, 0.25f);
    EXPECT_TRUE(Near(prop.transform().localPosition(), Vector3(1.0f, 2.0f, 3.0f), 1e-5f));
}

TEST_F(UIEnableAnimationTest, ScaleRebuildsTheLayoutOnEveryUpdateOnlyWithAHelper)
{
    struct Case
    {
        bool withHelper;
    };
    for (const Case c : {Case{false}, Case{true}})
    {
        SCOPED_TRACE(c.withHelper ? "with a layout helper" : "without one");
        // Each case gets a new canvas and element. The set-up also renews the fixture's pointers,
        // so they are valid for the lines below.
        TearDown();
        SetUp();
        GameObject& column = GameObject::Create("Column", &canvas->transform());
        column.AddComponent<engine::VerticalLayoutGroup>();
        auto& helper = column.AddComponent<DynamicLayoutHelper>();
        element->transform().SetParent(&column.transform());
        element->transform().SetLocalScale(Vector3(2.0f, 2.0f, 2.0f));
        auto& scale = element->AddComponent<UIEnableScaleAnimation>();
        scale.scaleEase = engine::Ease::Linear;
        if (c.withHelper)
            scale.dynamicLayoutHelper = &helper;
        // The helper rebuilds by itself on enable and in the next two frames. Letting these finish
        // first means the difference from this count is due to the animation alone.
        Frames(3);
        const int before = helper.rebuildCount();

        element->SetActive(true);
        EXPECT_TRUE(Near(element->transform().localScale(), Vector3::zero, 1e-6f));
        Frames(2, 0.25f);
        // The animation runs from zero to one, not to the scale of 2 set before waking, so halfway
        // is 0.5.
        EXPECT_TRUE(Near(element->transform().localScale(), Vector3(0.5f, 0.5f, 0.5f), 1e-5f));
        EXPECT_EQ(helper.rebuildCount() - before, c.withHelper ? 2 : 0);
        Frames(2, 0.25f);
        EXPECT_TRUE(Near(element->transform().localScale(), Vector3::one, 1e-5f));
        // Four updates and one closing rebuild make 5; without a helper the count never moves.
        EXPECT_EQ(helper.rebuildCount() - before, c.withHelper ? 5 : 0) << "every update and once at the end";

        element->SetActive(true);
        element->SetActive(false);
        EXPECT_TRUE(Near(element->transform().localScale(), Vector3(2.0f, 2.0f, 2.0f), 1e-6f))
            << "disable restores the wake-time scale";
    }
}

TEST_F(UIEnableAnimationTest, LayoutHelperRebuildsOnEnableAndInTheNextTwoFrames)
{
    GameObject& column = GameObject::Create("Column", &canvas->transform());
    column.SetActive(false);
    // Without forced expansion the row gets its preferred height, not a share of the column, so 60
    // can be expected exactly.
    column.AddComponent<engine::VerticalLayoutGroup>().SetChildForceExpandHeight(false);
    auto& helper = column.AddComponent<DynamicLayoutHelper>();
    auto& child = engine::RectTransform::Of(GameObject::Create("Row", &column.transform()));
    // This local hides the fixture's member of the same name for the rest of the test.
    auto& element = child.gameObject().AddComponent<engine::LayoutElement>();
    element.SetPreferredHeight(40.0f);

    column.SetActive(true);
    EXPECT_EQ(helper.rebuildCount(), 1);
    element.SetPreferredHeight(60.0f);
    helper.RebuiltLayout();
    EXPECT_FLOAT_EQ(child.rect().height, 60.0f) << "laid out at once, before the frame's layout pass";
    Frames(1);
    // The enable and the call by hand make 2, and the first frame adds 1. Of the next three frames
    // only the first still has a rebuild pending, which gives 4.
    EXPECT_EQ(helper.rebuildCount(), 3);
    Frames(3);
    EXPECT_EQ(helper.rebuildCount(), 4);

    column.SetActive(false);
    column.SetActive(true);
    // Switching off before a frame has run leaves just the immediate rebuild of the enable, 4 + 1
    // = 5.
    column.SetActive(false);
    Frames(3);
    EXPECT_EQ(helper.rebuildCount(), 5) << "a disable ends the pending rebuilds";
}

TEST_F(UIEnableAnimationTest, RebuildLoggerSwitchesItselfOff)
{
    auto& logger = element->AddComponent<UIRebuildLogger>();
    element->SetActive(true);
    EXPECT_FALSE(logger.enabled());
    // Enabling it by hand ends the same way: it is off again by the time the call returns.
    logger.SetEnabled(true);
    EXPECT_FALSE(logger.enabled());
    // No expectation follows; the call only has to return normally while the logger is off.
    logger.StartCapture();
}

}
}
