/*
 * Collects input in a queue and applies it in the loop's Input stage. The public calls turn their
 * arguments into queue entries, and the first use registers the loop system that later calls
 * ApplyQueued. That hands each entry to an action, the pointer or the back key. Paths are resolved
 * when input is queued, so entries hold plain pointers to actions.
 */
#include "engine/input/InputSystem.h"

#include <memory>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Loop.h"
#include "engine/core/Statics.h"
#include "engine/core/text/Format.h"
#include "engine/input/BackKey.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/Pointer.h"

namespace engine
{

namespace
{

// The kind decides which fields count: Action uses action and value, Pointer uses value as the
// position along with pressed, and Back uses neither.
struct Injection
{
    enum class Kind
    {
        Action,
        Pointer,
        Back
    };
    Kind kind = Kind::Action;
    InputAction* action = nullptr;
    Vector2 value;
    bool pressed = false;
};

class InputLoop final : public ILoopSystem
{
public:
    void RunStage(LoopStage) override;
};

struct InputState
{
    std::unique_ptr<InputActionAsset> actions;
    std::vector<Injection> queue;
    InputLoop loop;
    // Keeps Joined() from adding the loop system twice.
    bool inLoop = false;
};

// Queue entries may point at actions owned by the asset, so both are dropped together. Clearing
// inLoop lets the next use register the loop system again.
ProcessState<InputState> g_input{[](InputState& input) {
    Loop::RemoveSystem(&input.loop);
    input.queue.clear();
    input.actions.reset();
    input.inLoop = false;
    Pointer::ResetForTests();
    BackKey::ResetForTests();
}};

/// The state with the input stage in the loop (again after a reset).
InputState& Joined()
{
    InputState& input = *g_input;
    if (!input.inLoop)
    {
        input.inLoop = true;
        Loop::AddSystem(LoopStage::Input, &input.loop);
    }
    return input;
}

void Queue(Injection injection)
{
    Joined().queue.push_back(injection);
}

void QueueAction(std::string_view path, Vector2 value)
{
    // Looked up at once, but whether the action is enabled is checked only when the entry is
    // applied.
    InputAction* action = InputSystem::actions().FindAction(path);
    if (action == nullptr)
    {
        Debug::LogWarning(Format("InputSystem: no action {0}; input dropped", path));
        return;
    }
    Queue(Injection{Injection::Kind::Action, action, value, false});
}

void InputLoop::RunStage(LoopStage)
{
    InputSystem::ApplyQueued();
}

}

void InputSystem::ApplyQueued()
{
    // Swapping leaves the shared queue empty, so a handler that injects input appends there
    // without disturbing this iteration.
    std::vector<Injection> batch;
    batch.swap(g_input->queue);
    for (const Injection& injection : batch)
    {
        switch (injection.kind)
        {
        case Injection::Kind::Action:
            injection.action->Apply(injection.value);
            break;
        case Injection::Kind::Pointer:
        {
            // The pointer is updated before the actions, and position before press, so a
            // PointerPress handler already reads the new position from either.
            Pointer::Apply(injection.value, injection.pressed);
            InputActionAsset& asset = InputSystem::actions();
            if (InputAction* position = asset.FindAction("Player/PointerPosition"))
                position->Apply(injection.value);
            // 1 is above the press point of 0.5 and 0 is below it, so the flag becomes a press or
            // a release.
            if (InputAction* press = asset.FindAction("Player/PointerPress"))
                press->Apply(Vector2(injection.pressed ? 1.0f : 0.0f, 0.0f));
            break;
        }
        case Injection::Kind::Back:
            BackKey::Apply();
            break;
        }
    }
}

InputActionAsset& InputSystem::actions()
{
    InputState& input = Joined();
    if (input.actions == nullptr)
        input.actions = InputActionAsset::CreateDefault();
    return *input.actions;
}

void InputSystem::Press(std::string_view actionPath)
{
    QueueAction(actionPath, Vector2(1.0f, 0.0f));
}

void InputSystem::Release(std::string_view actionPath)
{
    // If a Press and a Release of an enabled, unpressed action are queued together, both apply in
    // one stage, and the action reports pressed and released in that frame.
    QueueAction(actionPath, Vector2::zero);
}

void InputSystem::SetValue(std::string_view actionPath, float value)
{
    QueueAction(actionPath, Vector2(value, 0.0f));
}

void InputSystem::SetValue(std::string_view actionPath, Vector2 value)
{
    QueueAction(actionPath, value);
}

void InputSystem::SetValue(InputAction& action, Vector2 value)
{
    Queue(Injection{Injection::Kind::Action, &action, value, false});
}

void InputSystem::SetPointer(Vector2 position, bool pressed)
{
    Queue(Injection{Injection::Kind::Pointer, nullptr, position, pressed});
}

void InputSystem::PressBack()
{
    Queue(Injection{Injection::Kind::Back, nullptr, Vector2::zero, false});
}

void InputSystem::ResetForTests()
{
    g_input.ResetNow();
}

}
