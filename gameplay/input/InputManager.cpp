/*
 * Wires the player's input actions to the signals that the game listens to, once, at wake-up.
 * Pointer, jump and boost values go straight into their signals. The move action goes through a
 * StickEvents object first, whose notices call the same three stick methods that the on-screen
 * stick calls.
 */
#include "gameplay/input/InputManager.h"

#include "engine/core/Debug.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputSystem.h"
#include "gameplay/input/PlayerInputActions.h"

namespace snowsling
{

void InputManager::Awake()
{
    _playerInput = &engine::InputSystem::actions();
    if (engine::InputActionMap* map = _playerInput->FindActionMap(PlayerInputActions::kMap))
        map->Enable();
    else
        engine::Debug::LogError(
            "[InputManager] the player input has no \"Player\" action map; input is not bound");

    PointerPosition = _playerInput->FindAction(PlayerInputActions::kPointerPosition);
    _bindings.push_back(
        PlayerInputExtensions::Bind(*_playerInput, PlayerInputActions::kPointerPress, PointerPressed));
    _bindings.push_back(PlayerInputExtensions::Bind(*_playerInput, PlayerInputActions::kJump, JumpPressed));

    // Must exist before the move action is bound, since that binding keeps a reference to it. It
    // is declared ahead of _bindings, so it is destroyed after them.
    _stickEvents = std::make_unique<StickEvents>();
    _bindings.push_back(
        PlayerInputExtensions::Bind(*_playerInput, PlayerInputActions::kBoost, OnBoostPressed));
    _bindings.push_back(PlayerInputExtensions::Bind(*_playerInput, PlayerInputActions::kMove, *_stickEvents));

    _stickEvents->OnPressed.Connect<&InputManager::StickPress>(this);
    _stickEvents->OnReleased.Connect<&InputManager::StickRelease>(this);
    _stickEvents->OnUpdated.Connect<&InputManager::StickMove>(this);
}

}
