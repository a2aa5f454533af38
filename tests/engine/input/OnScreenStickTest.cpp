/*
 * Checks that an on-screen stick turns finger drags into a vector of length one at most and passes
 * it on to the Player/Move action. The stick's own value changes with the call, while the action
 * follows after a frame.
 */
#include "engine/input/OnScreenStick.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputSystem.h"
#include "tests/support/EngineTest.h"

namespace engine
{
namespace
{

using OnScreenStickTest = tests::EngineTest;

TEST_F(OnScreenStickTest, OffsetOverRangeIsClampedToLengthOneAndZeroWhenReleased)
{
    InputAction& move = *InputSystem::actions().FindAction("Player/Move");
    // This fixture is the plain engine one, so the action has to be enabled here before it accepts
    // input.
    move.Enable();
    int canceled = 0;
    Connection c = move.canceled().Connect([&](const auto&) { ++canceled; });
    auto& stick = GameObject::Create("Stick").AddComponent<OnScreenStick>();
    stick.SetMovementRange(50.0f);

    struct Case
    {
        Vector2 finger;
        Vector2 expected;
    };
    // The touch point becomes the centre, so the value is zero until the finger moves. Offsets are
    // divided by the range of 50: (130,140) is (30,40) from the centre, giving (0.6,0.8), and
    // (400,500) is (300,400) away, cut back to the same value.
    stick.OnPointerDown(Vector2(100.0f, 100.0f));
    EXPECT_EQ(stick.value(), Vector2::zero);
    for (const Case k : {Case{{115.0f, 100.0f}, {0.3f, 0.0f}}, Case{{130.0f, 140.0f}, {0.6f, 0.8f}},
                         Case{{100.0f, -300.0f}, {0.0f, -1.0f}}, Case{{400.0f, 500.0f}, {0.6f, 0.8f}}})
    {
        stick.OnDrag(k.finger);
        EXPECT_EQ(stick.value(), k.expected) << k.finger.x << "," << k.finger.y;
        EXPECT_LE(stick.knobOffset().magnitude(), 50.0f + 1e-3f);
        Frames(1);
        EXPECT_EQ(move.ReadValue<Vector2>(), k.expected);
    }

    stick.OnPointerUp();
    Frames(1);
    EXPECT_EQ(stick.value(), Vector2::zero);
    EXPECT_EQ(move.ReadValue<Vector2>(), Vector2::zero);
    EXPECT_EQ(canceled, 1);

    // Disabling mid-drag releases too; drags without a finger down do nothing.
    stick.OnPointerDown(Vector2::zero);
    stick.OnDrag(Vector2(0.0f, 25.0f));
    // The half-range drag and the release reach the action in the same frame. It still starts and
    // cancels, which brings the count to two.
    stick.SetEnabled(false);
    Frames(1);
    EXPECT_EQ(move.ReadValue<Vector2>(), Vector2::zero);
    stick.OnDrag(Vector2(0.0f, 40.0f));
    EXPECT_EQ(stick.value(), Vector2::zero);
    EXPECT_EQ(canceled, 2);

    // A switched-off stick takes no new touch either.
    stick.OnPointerDown(Vector2(0.0f, 10.0f));
    stick.OnDrag(Vector2(0.0f, 40.0f));
    EXPECT_EQ(stick.value(), Vector2::zero);
}

}
}
