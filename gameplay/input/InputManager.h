#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Signal.h"
#include "engine/math/Vector2.h"
#include "gameplay/input/PlayerInputExtensions.h"
#include "gameplay/input/StickEvents.h"

namespace engine
{
class InputAction;
class InputActionAsset;
}

namespace snowsling
{

/// Turns the "Player" input actions into plain callbacks the game subscribes to: pointer,
/// jump and boost presses, the stick's press, release and value. A "Move" value from any
/// device and the on-screen stick feed the same three stick callbacks.
///
/// At creation (Awake) it takes the process's player input (InputSystem::actions()), enables
/// its "Player" map and binds the actions; the bindings last as long as the component. A
/// missing map or action is logged and left unbound; the callbacks still work for the
/// on-screen stick.
class InputManager : public engine::Behaviour
{
public:
    void Awake() override;

    void StickPress() { OnStickPressed.Invoke(true); }
    void StickRelease() { OnStickPressed.Invoke(false); }
    void StickMove(engine::Vector2 value) { OnStickMoved.Invoke(value); }

private:
    engine::InputActionAsset* _playerInput = nullptr;
    std::unique_ptr<StickEvents> _stickEvents;
    std::vector<PlayerInputBinding> _bindings;

public:
    /// The "PointerPosition" action, read on demand; null until the actions are bound.
    engine::InputAction* PointerPosition = nullptr;

    engine::Signal<bool> JumpPressed;
    engine::Signal<bool> PointerPressed;
    engine::Signal<bool> OnStickPressed;
    engine::Signal<engine::Vector2> OnStickMoved;
    engine::Signal<bool> OnBoostPressed;
};

}
