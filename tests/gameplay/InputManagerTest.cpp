/*
 * Injects values into the input system under action names, runs a frame to deliver them, and
 * compares what listeners heard with expected texts in order. Most cases go through an
 * InputManager with an InputLog attached before the first input, while the overload case binds
 * actions directly to signals and event objects. The rest cover a destroyed manager, an action
 * name that does not exist, and the zero test for vectors.
 */
#include "gameplay/input/InputManager.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/text/Format.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Vector2.h"
#include "gameplay/input/ButtonEvents.h"
#include "gameplay/input/PlayerInputActions.h"
#include "gameplay/input/PlayerInputExtensions.h"
#include "gameplay/input/StickEvents.h"
#include "tests/gameplay/InputLog.h"
#include "tests/support/game/GameTest.h"

namespace snowsling
{
namespace
{

using tests::InputLog;

class InputManagerTest : public tests::GameTest
{
protected:
    InputManager& Manager()
    {
        return engine::GameObject::Create("InputManager").AddComponent<InputManager>();
    }
};

using Lines = std::vector<std::string>;

// The steps share one manager, and each starts from the stick value the step before left behind.
// "pressed" is expected only when the stick leaves zero and "released" only when it returns, both
// ahead of the move itself. Going from (0.5, 0) to (0.3, -0.4) is therefore a move alone.
TEST_F(InputManagerTest, MoveValuesDerivePressAndReleaseOfTheStick)
{
    InputManager& input = Manager();
    InputLog log(input);

    struct Step
    {
        engine::Vector2 move;
        Lines expected;
    };
    const Step steps[] = {
        {{0.5f, 0.0f}, {"pressed", "move 0.50,0.00"}},
        {{0.3f, -0.4f}, {"move 0.30,-0.40"}},
        {{0.0f, 0.0f}, {"released", "move 0.00,0.00"}},
        {{-1.0f, 0.0f}, {"pressed", "move -1.00,0.00"}},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(engine::Format("{0},{1}", step.move.x, step.move.y));
        engine::InputSystem::SetValue(PlayerInputActions::kMove, step.move);
        Frames(1);
        // Take empties the log, so each step is compared with its own callbacks only.
        EXPECT_EQ(log.Take(), step.expected);
    }
}

TEST_F(InputManagerTest, ButtonsReachTheirCallbacksAndThePointerPositionIsAtHand)
{
    InputManager& input = Manager();
    InputLog log(input);

    engine::InputSystem::Press(PlayerInputActions::kJump);
    engine::InputSystem::Press(PlayerInputActions::kBoost);
    // The frame between press and release lets both changes be delivered; the single Take below
    // covers this frame and the next.
    Frames(1);
    engine::InputSystem::Release(PlayerInputActions::kJump);
    engine::InputSystem::Release(PlayerInputActions::kBoost);
    engine::InputSystem::SetPointer({120.0f, 340.0f}, true);
    Frames(1);
    EXPECT_EQ(log.Take(), (Lines{"jump down", "boost down", "jump up", "boost up", "pointer down"}));

    ASSERT_NE(input.PointerPosition, nullptr);
    // The position is read on demand and has no callback: the later move to x 130 adds no line to
    // the log, only "pointer up".
    EXPECT_EQ(input.PointerPosition->ReadValue<engine::Vector2>(), engine::Vector2(120.0f, 340.0f));
    engine::InputSystem::SetPointer({130.0f, 340.0f}, false);
    Frames(1);
    EXPECT_EQ(log.Take(), (Lines{"pointer up"}));
}

TEST_F(InputManagerTest, ADestroyedManagerHearsNoMoreInput)
{
    InputManager& input = Manager();
    int calls = 0;
    engine::Connection counted = input.OnStickMoved.Connect([&calls](engine::Vector2) { ++calls; });
    // The frame after this call lets the destruction take effect before any input is sent. The
    // reference `input` must not be used from then on.
    engine::Object::Destroy(input.gameObject());
    Frames(1);

    // The actions outlive the scene; the manager's bindings went with it.
    engine::InputSystem::SetValue(PlayerInputActions::kMove, engine::Vector2(1.0f, 0.0f));
    // Only stick moves are counted; the jump press just has to pass with the manager gone.
    engine::InputSystem::Press(PlayerInputActions::kJump);
    Frames(1);
    EXPECT_EQ(calls, 0);
}

TEST_F(InputManagerTest, EachBindOverloadForwardsPerformedAndCanceledValues)
{
    engine::InputActionAsset& actions = engine::InputSystem::actions();
    // This case creates no manager, so it enables the actions itself before binding to them.
    actions.Enable();
    Lines lines;
    engine::Signal<bool> asBool;
    engine::Signal<float> asFloat;
    engine::Signal<engine::Vector2> asVector;
    ButtonEvents button;
    StickEvents stick;
    std::vector<engine::Connection> record;
    record.push_back(asBool.Connect([&](bool v) { lines.push_back(v ? "bool true" : "bool false"); }));
    record.push_back(asFloat.Connect([&](float v) { lines.push_back(engine::Format("float {0:F2}", v)); }));
    record.push_back(
        asVector.Connect([&](engine::Vector2 v) { lines.push_back(engine::Format("vector {0:F1}", v.x)); }));
    // A ButtonEvents is heard in two ways: its listener gets both states as a bool, while
    // OnPressed and OnReleased each cover one. The expected lines put the listener first.
    record.push_back(
        button.AddListener([&](bool v) { lines.push_back(v ? "button true" : "button false"); }));
    record.push_back(button.OnPressed.Connect([&] { lines.push_back("button pressed"); }));
    record.push_back(button.OnReleased.Connect([&] { lines.push_back("button released"); }));
    record.push_back(
        stick.AddListener([&](engine::Vector2 v) { lines.push_back(engine::Format("stick {0:F1}", v.x)); }));

    // Declared after the signals and event objects, so the bindings are destroyed before the
    // targets they forward to.
    std::vector<PlayerInputBinding> bindings;
    bindings.push_back(PlayerInputExtensions::Bind(actions, PlayerInputActions::kJump, asBool));
    bindings.push_back(PlayerInputExtensions::Bind(actions, PlayerInputActions::kJump, button));
    bindings.push_back(PlayerInputExtensions::Bind(actions, PlayerInputActions::kMove, asFloat));
    bindings.push_back(PlayerInputExtensions::Bind(actions, PlayerInputActions::kMove, asVector));
    bindings.push_back(PlayerInputExtensions::Bind(actions, PlayerInputActions::kMove, stick));
    for (const PlayerInputBinding& binding : bindings)
        EXPECT_TRUE(binding.IsBound());

    engine::InputSystem::Press(PlayerInputActions::kJump);
    // The vector has length 1 (0.36 + 0.64), and the float target is expected to get that length,
    // 1.00, rather than a component. The vector and stick targets get the whole value, of which
    // only x is logged.
    engine::InputSystem::SetValue(PlayerInputActions::kMove, engine::Vector2(0.6f, 0.8f));
    Frames(1);
    EXPECT_EQ(lines,
              (Lines{"bool true", "button true", "button pressed", "float 1.00", "vector 0.6", "stick 0.6"}));
    lines.clear();
    engine::InputSystem::Release(PlayerInputActions::kJump);
    // Going back to rest must reach every target too, as false or zero; a binding that forwarded
    // only performed values would leave the lines below missing.
    engine::InputSystem::SetValue(PlayerInputActions::kMove, engine::Vector2::zero);
    Frames(1);
    EXPECT_EQ(lines, (Lines{"bool false", "button false", "button released", "float 0.00", "vector 0.0",
                            "stick 0.0"}));
}

// A fixture of its own, because the case below reads the messages that were logged.
class LoggedInputManagerTest : public tests::LoggedGameTest
{
};

TEST_F(LoggedInputManagerTest, AnUnknownActionIsLoggedAndLeftUnbound)
{
    engine::Signal<bool> target;
    // An unknown name does not fail the call: it returns a binding that reports itself unbound,
    // and exactly one message is logged.
    const PlayerInputBinding binding =
        PlayerInputExtensions::Bind(engine::InputSystem::actions(), "Player/Dance", target);
    EXPECT_FALSE(binding.IsBound());
    ASSERT_EQ(log->messages.size(), 1u);
    EXPECT_EQ(log->messages[0].text,
              "[PlayerInputExtensions] no input action 'Player/Dance' in 'DefaultInputActions'; not bound");
}

TEST(PlayerInputExtensionsTest, IsZeroOnlyForAVanishingLength)
{
    struct Case
    {
        engine::Vector2 value;
        bool zero;
    };
    // The smallest denormal is not 0 itself, but its square underflows to 0 in float. 1e-6 squares
    // to about 1e-12, well within range, so it already counts as a deflection.
    const Case cases[] = {
        {{0.0f, 0.0f}, true},
        {{-0.0f, 0.0f}, true},
        {{std::numeric_limits<float>::denorm_min(), 0.0f}, true},
        {{1e-6f, 0.0f}, false},
        {{0.0f, -0.001f}, false},
        {{0.3f, -0.4f}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlayerInputExtensions::IsZero(c.value), c.zero) << c.value.x << "," << c.value.y;
}

}
}
