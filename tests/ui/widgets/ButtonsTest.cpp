/*
 * Drives the two button widgets with injected pointer and submit events on the test canvas, then
 * checks what reaches their listeners, which haptics and sounds are recorded and how the
 * transforms move. A fixture's builder makes an object through Node, fills in the widget's fields
 * and hooks up listeners that count into fixture members. The test then injects input, advances
 * frames by fixed steps and compares. The TweenButton builder activates its object itself; the
 * HapticButton builder leaves that to the test, so interactability and flags can be set first.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/MathAssertions.h"
#include "tests/ui/widgets/WidgetTest.h"
#include "ui/widgets/HapticButton.h"
#include "ui/widgets/TweenButton.h"

namespace snowsling::tests
{
namespace
{

using engine::EventSystem;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using engine::tests::Near;
using Strings = std::vector<std::string>;

// Half of 1080 x 1920. Pointer events injected here land on the button under test, and a click by
// path is reported at this same point.
const Vector2 kCentre(540.0f, 960.0f);

class TweenButtonTest : public WidgetTest
{
protected:
    /// A button with a face (a stretched child raised 12 units over the base) and a shadow.
    TweenButton& MakeButton()
    {
        // A table-driven test runs its rows on one fixture object, and the TearDown and SetUp
        // calls between them do not touch these members, so the previous row's counts are cleared
        // here.
        clicks = 0;
        refusals = 0;
        GameObject& node = Node("Play");
        TweenButton& button = node.AddComponent<TweenButton>();
        GameObject& faceNode = GameObject::Create("Face", &node.transform());
        engine::RectTransform& faceRect = engine::RectTransform::Of(faceNode);
        // With the anchors on the parent's corners the offsets act as insets: 4 units left and
        // right, 12 at the bottom, none at the top. The press test reads this rest pose back.
        faceRect.SetAnchorMin(Vector2(0.0f, 0.0f));
        faceRect.SetAnchorMax(Vector2(1.0f, 1.0f));
        faceRect.SetOffsetMin(Vector2(4.0f, 12.0f));
        faceRect.SetOffsetMax(Vector2(-4.0f, 0.0f));
        face = &faceNode.AddComponent<engine::Image>();
        // With raycasts off on both child images, pointer hits are left to the button's own
        // object.
        face->SetRaycastTarget(false);
        shadow = &GameObject::Create("Shadow", &node.transform()).AddComponent<engine::Image>();
        shadow->SetRaycastTarget(false);
        button._forground = face;
        button._shadow = shadow;
        // This is the face's offsetMax when fully sunk. The top edge drops from 0 to -12 while the
        // bottom edge drops from 12 to 0, so the face moves down without changing height.
        button._fullrect = Vector2(-4.0f, -12.0f);
        button._colors.normal = engine::Color::white;
        button._colors.pressed = engine::Color::gray;
        button._colors.disabled = engine::Color::black;
        // Linear easing makes values in the middle of a transition exact: half the time means 6 of
        // the 12 units.
        button._transitionInEase = engine::Ease::Linear;
        button._transitionOutEase = engine::Ease::Linear;
        button._sound = Sound("tap");
        button._soundInactive = Sound("denied");
        // Chosen to differ from the haptic of an accepted press, which stays at its default.
        // Medium is recorded as "Preset LightImpact", the default as "Preset Selection", so the
        // two outcomes can be told apart.
        button._hapticInactiveType = HapticType::Medium;
        button.OnClick().AddListener([this] { ++clicks; });
        button.OnClickUninteractable().AddListener([this] { ++refusals; });
        node.SetActive(true);
        return button;
    }

    engine::Image* face = nullptr;
    engine::Image* shadow = nullptr;
    int clicks = 0;
    int refusals = 0;
};

TEST_F(TweenButtonTest, AClickPressesOnceWithTheFeedbackOfItsInteractability)
{
    struct Case
    {
        bool interactable;
        int clicks;
        int refusals;
        Strings haptics;
        Strings sounds;
    };
    const Case cases[] = {
        {true, 1, 0, {"Preset Selection"}, {"tap"}},
        {false, 0, 1, {"Preset LightImpact"}, {"denied"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.interactable ? "interactable" : "not interactable");
        // The framework has already run SetUp once, so tearing down first gives the first row a
        // new fixture like the later ones. The last row's fixture is left for the framework's own
        // TearDown.
        TearDown();
        SetUp();
        TweenButton& button = MakeButton();
        button.SetInteractable(c.interactable);
        // Lets the change of interactability play out, then drops whatever was recorded during
        // setup, so that only the click's feedback is compared.
        Frames(1);
        ClearFeedback();

        ASSERT_TRUE(EventSystem::Click("Canvas/Play"));
        Frames(1);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(refusals, c.refusals);
        EXPECT_EQ(HapticCalls(), c.haptics);
        EXPECT_EQ(PlayedClips(), c.sounds);
    }
}

TEST_F(TweenButtonTest, OnlyThePrimaryButtonOrSubmitPressesAndAnInactiveButtonNever)
{
    TweenButton& button = MakeButton();
    Frames(1);
    EventSystem::InjectPointerDown(kCentre, 0, engine::PointerEventData::InputButton::Right);
    EventSystem::InjectPointerUp(kCentre, 0);
    EXPECT_EQ(clicks, 0) << "a secondary-button click does nothing";

    // Submit goes to the selected object, so the button has to be selected before the event is
    // injected.
    button.Select();
    EventSystem::InjectSubmit();
    EXPECT_EQ(clicks, 1);

    button.SetActive(false);
    EXPECT_FALSE(button.gameObject().activeSelf());
    // Calls the press directly, without the event system in between. The two counters still add up
    // to the 1 from the submit, so neither the click nor the refusal event fired.
    button.Press();
    EXPECT_EQ(clicks + refusals, 1) << "nothing while not active";
    Frames(1);
    // The records were not cleared during this test, so one haptic and one tap cover all of it:
    // the right click and the press while inactive left no feedback.
    EXPECT_TRUE(HapticCalls().size() == 1 && PlayedClips() == Strings{"tap"});
}

TEST_F(TweenButtonTest, TheFaceSinksWhilePressedOrDisabledOnRealTime)
{
    TweenButton& button = MakeButton();
    engine::RectTransform& faceRect = face->rectTransform();
    EXPECT_TRUE(Near(faceRect.offsetMin(), Vector2(4.0f, 12.0f)));
    EXPECT_FLOAT_EQ(shadow->color().a, 1.0f);
    // Game time now stands still, so movement seen below has to come from real time.
    engine::Time::SetTimeScale(0.0f);

    EventSystem::InjectPointerDown(kCentre);
    // 0.075 s is half of a 0.15 s transition, which takes the bottom offset from 12 to 6. The next
    // 0.1 s makes 0.175 s in total, past the end, and the offset rests at 0 without overshooting.
    Frames(1, 0.075f);
    EXPECT_TRUE(Near(faceRect.offsetMin(), Vector2(4.0f, 6.0f))) << "half way after half the duration";
    Frames(1, 0.1f);
    EXPECT_TRUE(Near(faceRect.offsetMin(), Vector2(4.0f, 0.0f))) << "the bottom edge on the base";
    EXPECT_TRUE(Near(faceRect.offsetMax(), Vector2(-4.0f, -12.0f)));
    EXPECT_EQ(face->color(), engine::Color::gray);
    EXPECT_FLOAT_EQ(shadow->color().a, 0.0f);

    EventSystem::InjectPointerUp(kCentre);
    Frames(2, 0.1f);
    EXPECT_TRUE(Near(faceRect.offsetMin(), Vector2(4.0f, 12.0f)));
    EXPECT_TRUE(Near(faceRect.offsetMax(), Vector2(-4.0f, 0.0f)));
    EXPECT_EQ(face->color(), engine::Color::white);
    EXPECT_FLOAT_EQ(shadow->color().a, 1.0f);

    // Disabling sinks the face to the same place as a press, but with the disabled colour, which
    // tells the two states apart.
    button.SetInteractable(false);
    Frames(2, 0.1f);
    EXPECT_TRUE(Near(faceRect.offsetMin(), Vector2(4.0f, 0.0f)));
    EXPECT_EQ(face->color(), engine::Color::black);
    EXPECT_FALSE(TweenButton::IsNormal(engine::SelectionState::Disabled));
    EXPECT_TRUE(TweenButton::IsNormal(engine::SelectionState::Selected));
}

class HapticButtonTest : public WidgetTest
{
protected:
    HapticButton& MakeButton(float authoredScale = 1.0f)
    {
        GameObject& node = Node("Buy");
        // The scale is in place before the component is added, so whatever the button reads at
        // start-up is already the authored value.
        node.transform().SetLocalScale(Vector3::one * authoredScale);
        HapticButton& button = node.AddComponent<HapticButton>();
        button.m_onClickSound = Sound("click");
        button._errorPunchSound = Sound("error");
        button.onClick().AddListener([this] { ++clicks; });
        // OnClicked is a separate event from onClick above and carries the pointer data, so the
        // reported position can be checked as well as the count.
        button.OnClicked.AddListener([this](const engine::PointerEventData& e) {
            ++releases;
            lastRelease = e.position;
        });
        return button;
    }

    int clicks = 0;
    int releases = 0;
    Vector2 lastRelease;
};

TEST_F(HapticButtonTest, AClickPlaysItsSoundAndPulseAndReportsTheRelease)
{
    HapticButton& button = MakeButton();
    button.gameObject().SetActive(true);
    ASSERT_TRUE(EventSystem::Click("Canvas/Buy"));
    Frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(releases, 1);
    EXPECT_TRUE(Near(lastRelease, kCentre));
    EXPECT_EQ(HapticCalls(), Strings{"Preset Selection"});
    EXPECT_EQ(PlayedClips(), Strings{"click"});
}

TEST_F(HapticButtonTest, APressSqueezesOnlyAnInteractableButtonAuthoredAtFullSize)
{
    struct Case
    {
        float authored;
        bool interactable;
        float pressed;
    };
    // A press squeezes to 0.9. The button authored at 0.8 stays there, since going to 0.9 would
    // enlarge it, and the one that is not interactable stays at 1.
    const Case cases[] = {{1.0f, true, 0.9f}, {0.8f, true, 0.8f}, {1.0f, false, 1.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "authored " << c.authored << (c.interactable ? "" : ", not interactable"));
        TearDown();
        SetUp();
        HapticButton& button = MakeButton(c.authored);
        button.SetInteractable(c.interactable);
        button.gameObject().SetActive(true);
        engine::Time::SetTimeScale(0.0f);

        EventSystem::InjectPointerDown(kCentre);
        Frames(1, 0.2f);
        EXPECT_FLOAT_EQ(button.transform().localScale().x, c.pressed);
        EventSystem::InjectPointerUp(kCentre);
        Frames(2, 0.2f);
        // For the authored scales in the table this is the authored value itself: 0.8 is below 0.9
        // and is kept, 1.0 is returned to after the squeeze.
        EXPECT_FLOAT_EQ(button.transform().localScale().x, c.authored < 0.9f ? c.authored : 1.0f);
    }
}

TEST_F(HapticButtonTest, AReleaseOnAnUninteractableButtonShakesItInsteadOfReporting)
{
    HapticButton& button = MakeButton();
    button._useErrorPunch = true;
    button.SetInteractable(false);
    button.gameObject().SetActive(true);

    EventSystem::InjectPointerDown(kCentre);
    EventSystem::InjectPointerUp(kCentre);
    EXPECT_EQ(releases, 0);
    // A short first step catches the shake in motion. The four frames further down bring the total
    // to 0.65 s, by which time the rotation has to be back at zero.
    Frames(1, 0.05f);
    EXPECT_FALSE(Near(button.transform().localEulerAngles(), Vector3::zero, 0.5f)) << "mid-shake";
    EXPECT_EQ(PlayedClips(), Strings{"error"}) << "no click sound or pulse for a refused press";
    EXPECT_TRUE(HapticCalls().empty());
    Frames(4, 0.15f);
    EXPECT_TRUE(Near(button.transform().localEulerAngles(), Vector3::zero, 1e-3f));

    // With the flag off, the missing error sound stands for the missing shake. The records are
    // cleared first because the earlier shake left its own "error" there.
    button._useErrorPunch = false;
    ClearFeedback();
    button.PlayErrorAnimation();
    Frames(1);
    EXPECT_TRUE(PlayedClips().empty()) << "no shake without the error punch";
}

TEST_F(HapticButtonTest, WithoutRaycastOnDisableTheImageCatchesInputOnlyWhileEnabled)
{
    HapticButton& button = MakeButton();
    button._raycastTargetOnDisable = false;
    button.gameObject().SetActive(true);
    auto* image = button.gameObject().GetComponent<engine::Image>();
    // No frame runs between the changes and the checks in this test, so the image has to follow
    // SetInteractable at once.
    EXPECT_TRUE(image->raycastTarget());
    button.SetInteractable(false);
    EXPECT_FALSE(image->raycastTarget());
    button.SetInteractable(true);
    EXPECT_TRUE(image->raycastTarget());
}

}
}
