/*
 * Drives input actions through InputSystem calls and stepped frames, then checks both the notices
 * they raise and the state they report. An input call only queues a change; the action takes it
 * when the next frame runs, so each test sets input first and calls Frames before it looks.
 * Notices go into a shared list of text lines that carry the frame number, so one list comparison
 * covers content, order and timing at once. The fixture enables the Player map before each test,
 * because a disabled action drops its input.
 */
#include "engine/input/InputAction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/text/Format.h"
#include "engine/input/BackKey.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Pointer.h"
#include "tests/support/EngineTest.h"

namespace engine
{
namespace
{

/// Writes "<phase> <value> f<frame>" for every notice of an action, and "update f<frame>"
/// from a behaviour's Update, so tests see what arrived and in which part of the frame.
class NoticeLog
{
public:
    // The handlers capture this, so the log must stay at one address for as long as its
    // connections live. Holding both in the same object, itself a fixture member, ties the two
    // lifetimes together.
    void Watch(InputAction& action)
    {
        _connections.push_back(action.started().Connect([this](const auto& c) { Add("started", c); }));
        _connections.push_back(action.performed().Connect([this](const auto& c) { Add("performed", c); }));
        _connections.push_back(action.canceled().Connect([this](const auto& c) { Add("canceled", c); }));
    }

    void Add(std::string_view what, const InputAction::CallbackContext& c)
    {
        // Every action is read as a Vector2, whatever its kind, so one format serves all of them.
        // A button therefore shows as (1,0) while pressed and (0,0) once released.
        const Vector2 v = c.ReadValue<Vector2>();
        lines.push_back(
            Format("{0} {1} ({2},{3}) f{4}", c.action->name(), what, v.x, v.y, Time::frameCount()));
    }

    std::vector<std::string> lines;

private:
    std::vector<Connection> _connections;
};

class UpdateProbe final : public Behaviour
{
public:
    std::vector<std::string>* lines = nullptr;
    InputAction* action = nullptr;
    void Update() override
    {
        // Writing only on a frame with an edge keeps idle frames out of the list. IsPressed picks
        // the word, so a press and a release within one frame would be written as "release".
        if (action->WasPressedThisFrame() || action->WasReleasedThisFrame())
            lines->push_back(Format("update sees {0} f{1}", action->IsPressed() ? "press" : "release",
                                    Time::frameCount()));
    }
};

class InputActionTest : public tests::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Must follow the base SetUp. The looked-up map is used without a null check, so the
        // actions asset has to contain one called Player.
        InputSystem::actions().FindActionMap("Player")->Enable();
    }

    InputAction& Action(std::string_view path) { return *InputSystem::actions().FindAction(path); }

    NoticeLog log;
};

TEST_F(InputActionTest, AButtonIsPerformedAndCancelledInTheInputStageOfTheNextFrame)
{
    InputAction& jump = Action("Player/Jump");
    log.Watch(jump);
    // The probe writes into the same list as the notices, which is what lets the test compare
    // their order within a frame.
    auto& probe = GameObject::Create("Probe").AddComponent<UpdateProbe>();
    probe.lines = &log.lines;
    probe.action = &jump;

    // One frame passes without input, so the press is taken in frame 2 and the first expected line
    // ends in f2 rather than f1.
    Frames(1);
    InputSystem::Press("Player/Jump");
    // The press is still queued here; IsPressed turns true only after the next frame has run.
    EXPECT_FALSE(jump.IsPressed());
    Frames(1);
    EXPECT_TRUE(jump.IsPressed());
    EXPECT_TRUE(jump.triggered());
    InputSystem::Press("Player/Jump"); // still held: nothing new
    Frames(1);
    EXPECT_FALSE(jump.WasPressedThisFrame());
    InputSystem::Release("Player/Jump");
    Frames(1);

    // Within frames 2 and 4 the notices come before the Update line, so gameplay code sees the new
    // state in the same frame. Frame 3 leaves no line, since pressing a held button changes
    // nothing.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Jump started (1,0) f2", "Jump performed (1,0) f2",
                                                   "update sees press f2", "Jump canceled (0,0) f4",
                                                   "update sees release f4"}));
    EXPECT_FALSE(jump.IsPressed());
}

TEST_F(InputActionTest, ValueAndPassThroughActionsReportEveryChange)
{
    InputAction& move = Action("Player/Move");
    InputAction& pointer = Action("Player/PointerPosition");
    log.Watch(move);
    log.Watch(pointer);
    // All four values are queued before a single frame, so the actions must work through each
    // change and not just the last. The repeated (0.3,0) adds no notice for either action. Move
    // starts on leaving zero and cancels on returning to it, while PointerPosition raises
    // performed for every change, zero included.
    for (const Vector2 v : {Vector2(0.3f, 0.0f), Vector2(0.3f, 0.0f), Vector2(0.0f, -1.0f), Vector2::zero})
    {
        InputSystem::SetValue("Player/Move", v);
        InputSystem::SetValue("Player/PointerPosition", v);
    }
    Frames(1);
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"Move started (0.3,0) f1", "Move performed (0.3,0) f1",
                                        "PointerPosition performed (0.3,0) f1", "Move performed (0,-1) f1",
                                        "PointerPosition performed (0,-1) f1", "Move canceled (0,0) f1",
                                        "PointerPosition performed (0,0) f1"}));
    // Move left zero and came back to it inside one frame, so both edges are reported although the
    // value read afterwards is zero.
    EXPECT_TRUE(move.WasPressedThisFrame());
    EXPECT_TRUE(move.WasReleasedThisFrame());
    EXPECT_EQ(move.ReadValue<Vector2>(), Vector2::zero);
}

TEST_F(InputActionTest, DisabledActionsIgnoreInputAndDisablingCancels)
{
    InputAction& boost = Action("Player/Boost");
    log.Watch(boost);
    InputSystem::Press("Player/Boost");
    Frames(1);
    // Disabling a held action cancels it at once, without waiting for a frame: the cancel line
    // carries f1, the frame already run, and the value reads zero right away.
    boost.Disable();
    EXPECT_EQ(boost.ReadValue<float>(), 0.0f);
    InputSystem::Press("Player/Boost");
    Frames(1);
    EXPECT_FALSE(boost.IsPressed());
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Boost started (1,0) f1", "Boost performed (1,0) f1",
                                                   "Boost canceled (0,0) f1"}));

    // The recorder has to exist before the bad call, as the warning is looked for in what it
    // captured. An unknown path costs only a warning; the input is dropped.
    LogRecorder logged;
    InputSystem::Press("Player/Fly");
    EXPECT_TRUE(logged.Contains(LogType::Warning, "InputSystem: no action Player/Fly; input dropped"));
    // A bare action name is enough to find an action. Once a map is named, though, the lookup does
    // not fall back to other maps, so UI/Jump gives nullptr.
    EXPECT_EQ(InputSystem::actions().FindAction("Jump"), &Action("Player/Jump"));
    EXPECT_EQ(InputSystem::actions().FindAction("UI/Jump"), nullptr);
}

TEST_F(InputActionTest, AHandlerThatDisablesTheMapEndsTheNoticesAndTheActionStaysDisabled)
{
    InputActionMap& player = *InputSystem::actions().FindActionMap("Player");
    InputAction& jump = Action("Player/Jump");
    InputAction& boost = Action("Player/Boost");
    log.Watch(jump);
    log.Watch(boost);
    // These handlers are connected after those of the log. The expected list relies on that order:
    // "Boost started" is written before the cancel that disabling the map brings about.
    Connection onRelease = jump.canceled().Connect([&](const auto&) { player.Disable(); });
    Connection onStart = boost.started().Connect([&](const auto&) { player.Disable(); });

    InputSystem::Press("Player/Jump");
    Frames(1);
    InputSystem::Release("Player/Jump");
    Frames(1);
    // The map was disabled from inside Jump's own cancel notice. Jump was already released by
    // then, so the list holds one cancel line for it, not two.
    EXPECT_FALSE(jump.enabled());
    // This press falls in frame 3 on a disabled action and leaves no line, hence the jump from f2
    // to f4 in the expected list.
    InputSystem::Press("Player/Jump");
    Frames(1);
    EXPECT_FALSE(jump.IsPressed());

    player.Enable();
    InputSystem::Press("Player/Boost");
    // Boost's started handler disables the map halfway through the press. The action cancels
    // straight away and performed is never raised, which is why triggered is false as well.
    Frames(1);
    EXPECT_FALSE(boost.enabled());
    EXPECT_FALSE(boost.triggered());
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Jump started (1,0) f1", "Jump performed (1,0) f1",
                                                   "Jump canceled (0,0) f2", "Boost started (1,0) f4",
                                                   "Boost canceled (0,0) f4"}));
}

TEST_F(InputActionTest, PointerAndBackKeyReportTheFrameTheyChanged)
{
    InputAction& press = Action("Player/PointerPress");
    int backPresses = 0;
    Connection back = BackKey::pressed().Connect([&] { ++backPresses; });

    // Setting the pointer also feeds the Player/PointerPress and Player/PointerPosition actions;
    // no value is set on them directly.
    InputSystem::SetPointer(Vector2(120.0f, 40.0f), true);
    InputSystem::PressBack();
    Frames(1);
    EXPECT_EQ(Pointer::position(), Vector2(120.0f, 40.0f));
    EXPECT_TRUE(Pointer::wasPressedThisFrame());
    EXPECT_TRUE(press.IsPressed());
    EXPECT_EQ(Action("Player/PointerPosition").ReadValue<Vector2>(), Vector2(120.0f, 40.0f));
    EXPECT_TRUE(BackKey::wasPressedThisFrame());
    EXPECT_EQ(backPresses, 1);

    // No back press is queued for this frame, so the back key's per-frame flag falls again and the
    // handler count stays at one.
    InputSystem::SetPointer(Vector2(130.0f, 40.0f), false);
    Frames(1);
    EXPECT_FALSE(BackKey::wasPressedThisFrame());
    EXPECT_TRUE(Pointer::wasReleasedThisFrame());
    EXPECT_TRUE(press.WasReleasedThisFrame());
    EXPECT_EQ(backPresses, 1);
}

}
}
