/*
 * Drives an on-screen stick with injected pointer events and checks the ring, the knob, the fade
 * and the callbacks that reach an input manager. The fixture builds the canvas, the touch area and
 * its two parts, connects the stick to the input manager and records what arrives there as text
 * lines. Take is used to drop lines from earlier steps, so each comparison covers just the action
 * before it. Frames matter only for fading and for the slow alignment of the ring.
 */
#include "gameplay/input/OnScreenStick.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/input/InputManager.h"
#include "tests/gameplay/InputLog.h"
#include "tests/support/game/GameTest.h"

namespace snowsling
{
namespace
{

using engine::EventSystem;
using engine::Vector2;
using Lines = std::vector<std::string>;

/// A stick over the lower-left 1000 x 1000 pixels of the screen, its ring 200 pixels wide
/// (range 100), fed to an input manager whose stick callbacks are recorded in order.
class OnScreenStickTest : public tests::GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        engine::Canvas& canvas = engine::GameObject::Create("Canvas").AddComponent<engine::Canvas>();
        input = &engine::GameObject::Create("InputManager").AddComponent<InputManager>();
        log = std::make_unique<tests::InputLog>(*input);

        area = &engine::GameObject::Create("Stick", &canvas.transform());
        engine::RectTransform& rect = engine::RectTransform::Of(*area);
        // Anchors and pivot at the lower-left corner, with a home position of zero, make the area
        // start at pixel (0, 0), so the injected screen positions can be read as positions inside
        // it.
        rect.SetAnchorMin(Vector2::zero);
        rect.SetAnchorMax(Vector2::zero);
        rect.SetPivot(Vector2::zero);
        rect.SetAnchoredPosition(kHome);
        rect.SetSizeDelta({1000.0f, 1000.0f});
        area->AddComponent<engine::Image>();
        ring = &Node("Ring", 200.0f);
        knob = &Node("Knob", 80.0f);

        stick = &area->AddComponent<OnScreenStick>();
        stick->SetBase(ring);
        stick->SetStick(knob);
        stick->Construct(*input);
        stick->alignmentSpeed = 10.0f;
    }

    engine::RectTransform& Node(const char* name, float size)
    {
        engine::GameObject& node = engine::GameObject::Create(name, &area->transform());
        engine::RectTransform& rect = engine::RectTransform::Of(node);
        rect.SetSizeDelta({size, size});
        return rect;
    }

    static Vector2 At(const engine::RectTransform& rect) { return rect.position(); }
    // The setup adds no CanvasGroup itself, so this relies on one being on the area by the time it
    // is read.
    float Alpha() const { return area->GetComponent<engine::CanvasGroup>()->alpha(); }
    Lines Take() { return log->Take(); }

    static constexpr Vector2 kHome{0.0f, 0.0f};

    InputManager* input = nullptr;
    engine::GameObject* area = nullptr;
    engine::RectTransform* ring = nullptr;
    engine::RectTransform* knob = nullptr;
    OnScreenStick* stick = nullptr;
    std::unique_ptr<tests::InputLog> log;
};

TEST_F(OnScreenStickTest, TheRingAppearsUnderTheFingerAndPressComesBeforeTheFirstValue)
{
    EXPECT_FLOAT_EQ(stick->range(), 100.0f);
    EXPECT_FLOAT_EQ(Alpha(), 0.0f) << "hidden until touched";

    EventSystem::InjectPointerDown({300.0f, 400.0f});
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    EXPECT_EQ(At(*ring), Vector2(300.0f, 400.0f));
    EventSystem::InjectPointerMove({350.0f, 400.0f});
    // The value is the finger's offset from the ring's centre divided by the range: 50 / 100 =
    // 0.50. Touching down already sends a zero move, right after the press.
    EXPECT_EQ(Take(), (Lines{"pressed", "move 0.00,0.00", "move 0.50,0.00"}));
    EXPECT_EQ(At(*knob), Vector2(350.0f, 400.0f));
}

TEST_F(OnScreenStickTest, AFloatingRingIsDraggedAlongAndTheValueStaysAtFullLength)
{
    stick->isFloating = true;
    EventSystem::InjectPointerDown({300.0f, 300.0f});
    // The finger is 300 from the ring's centre, 200 beyond the range, so the ring follows by 200
    // to x 500. The next move is 300 straight up from there and pulls it by 200 again, to y 500.
    EventSystem::InjectPointerMove({600.0f, 300.0f});
    EXPECT_EQ(At(*ring), Vector2(500.0f, 300.0f)) << "the finger stays one range ahead";
    EventSystem::InjectPointerMove({500.0f, 600.0f});
    EXPECT_EQ(At(*ring), Vector2(500.0f, 500.0f));
    EXPECT_EQ(At(*knob), Vector2(500.0f, 600.0f));
    EXPECT_EQ(stick->events.value(), Vector2(0.0f, 1.0f));
    EXPECT_EQ(Take(), (Lines{"pressed", "move 0.00,0.00", "move 1.00,0.00", "move 0.00,1.00"}));
}

TEST_F(OnScreenStickTest, KnobPlacementByClampingWhileTheValueIsAlwaysClamped)
{
    struct Case
    {
        bool isClamping;
        Vector2 knob;
    };
    // The finger is 300 away with a range of 100. A clamped knob stops at 300 + 100 = 400, a free
    // one goes to 600, and the value is cut from 3 to 1 in both cases.
    for (const Case& c : {Case{true, {400.0f, 300.0f}}, Case{false, {600.0f, 300.0f}}})
    {
        SCOPED_TRACE(c.isClamping);
        stick->isFloating = false;
        stick->isClamping = c.isClamping;
        EventSystem::InjectPointerDown({300.0f, 300.0f});
        EventSystem::InjectPointerMove({600.0f, 300.0f});
        EXPECT_EQ(At(*ring), Vector2(300.0f, 300.0f)) << "a fixed ring stays";
        EXPECT_EQ(At(*knob), c.knob);
        EXPECT_EQ(stick->events.value(), Vector2(1.0f, 0.0f));
        EventSystem::InjectPointerUp({600.0f, 300.0f});
    }
}

TEST_F(OnScreenStickTest, ReleasingAlwaysSendsZeroAfterTheReleaseAndFadesOut)
{
    int released = 0;
    engine::Connection onReleased = stick->events.OnReleased.Connect([&released] { ++released; });
    // The first lift is at an offset of (80, 60), so the value is not zero before release; the
    // second is at the touch point, where it is zero. OnReleased must fire only for the first.
    for (Vector2 lift : {Vector2(380.0f, 360.0f), Vector2(300.0f, 300.0f)})
    {
        SCOPED_TRACE(lift.x);
        EventSystem::InjectPointerDown({300.0f, 300.0f});
        Take();
        EventSystem::InjectPointerUp(lift);
        Lines got = Take();
        // Only the last two lines are fixed, since lifting away from the touch point may add a
        // move before the release.
        ASSERT_GE(got.size(), 2u);
        EXPECT_EQ(got[got.size() - 2], "released");
        EXPECT_EQ(got.back(), "move 0.00,0.00");
        EXPECT_EQ(stick->events.value(), Vector2::zero);
        EXPECT_FALSE(stick->isHeld());
    }
    EXPECT_EQ(released, 1) << "only the release from a non-zero value";

    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    // 15 frames at 1/60 s are 0.25 s, still within the fade; 30 more make 0.75 s, by which time it
    // must be over.
    Frames(15, 1.0f / 60.0f);
    EXPECT_GT(Alpha(), 0.0f);
    EXPECT_LT(Alpha(), 1.0f);
    Frames(30, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
}

TEST_F(OnScreenStickTest, ARestingFingerPullsTheRingUnderItselfAfterTheDelay)
{
    // Set between two frame sums: 25 frames of 0.02 s give 0.50 s and the 26th gives 0.52 s, so
    // rounding cannot decide on which frame the ring starts.
    stick->alignmentDelay = 0.51f;
    Frames(1);
    EventSystem::InjectPointerDown({300.0f, 300.0f});
    EventSystem::InjectPointerMove({350.0f, 300.0f});
    Take();

    Frames(25, 0.02f); // 0.5 s: under the delay, nothing moves
    EXPECT_EQ(At(*ring), Vector2(300.0f, 300.0f));
    EXPECT_TRUE(Take().empty());

    Frames(1, 0.02f);
    EXPECT_EQ(At(*ring), Vector2(310.0f, 300.0f));
    EXPECT_EQ(Take(), (Lines{"move 0.40,0.00"}));
    Frames(5, 0.02f);
    EXPECT_EQ(At(*ring), Vector2(350.0f, 300.0f)) << "it snaps once closer than a frame's slide";
    // The ring goes 320, 330, 340, 350 and then stays, so the value falls by 10 / 100 a frame. The
    // second zero shows that a held stick keeps sending after the ring has arrived.
    EXPECT_EQ(Take(), (Lines{"move 0.30,0.00", "move 0.20,0.00", "move 0.10,0.00", "move 0.00,0.00",
                             "move 0.00,0.00"}));
    EXPECT_TRUE(stick->isHeld()) << "the finger is still down: no release";
}

TEST_F(OnScreenStickTest, DisablingSendsZeroHidesAtOnceAndForgetsTheFinger)
{
    EventSystem::InjectPointerDown({300.0f, 300.0f});
    EventSystem::InjectPointerMove({380.0f, 300.0f});
    // Moves the area off its home by hand, so that its return on disabling can be seen.
    engine::RectTransform::Of(*area).SetAnchoredPosition({5.0f, 5.0f});
    Take();

    stick->SetEnabled(false);
    // Unlike lifting the finger, disabling sends no "released" line.
    EXPECT_EQ(Take(), (Lines{"move 0.00,0.00"}));
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    EXPECT_FALSE(stick->isHeld());
    EXPECT_EQ(engine::RectTransform::Of(*area).anchoredPosition(), kHome);
}

}
}
