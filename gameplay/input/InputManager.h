#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Signal.h"
#include "engine/math/Vector2.h"

namespace engine
{
class InputAction;
}

namespace snowsling
{

/// Turns the "Player" input actions into plain callbacks the game subscribes to: pointer,
/// jump and boost presses, the stick's press, release and value. A "Move" value from any
/// device and the on-screen stick feed the same three stick callbacks.
class InputManager : public engine::Behaviour
{
public:
    void StickPress() { OnStickPressed.Invoke(true); }
    void StickRelease() { OnStickPressed.Invoke(false); }
    void StickMove(engine::Vector2 value) { OnStickMoved.Invoke(value); }

    /// The "PointerPosition" action, read on demand; null until the actions are bound.
    engine::InputAction* PointerPosition = nullptr;

    engine::Signal<bool> JumpPressed;
    engine::Signal<bool> PointerPressed;
    engine::Signal<bool> OnStickPressed;
    engine::Signal<engine::Vector2> OnStickMoved;
    engine::Signal<bool> OnBoostPressed;
};

}
