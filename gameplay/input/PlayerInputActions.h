#pragma once

#include <string_view>

namespace snowsling
{

/// The player's input actions, by path in the player input (InputActionAsset::CreateDefault
/// makes them): the one list that InputManager binds.
struct PlayerInputActions
{
    PlayerInputActions() = delete;

    static constexpr std::string_view kMap = "Player";
    /// Value, 2-vector: the steering stick, each component -1..1.
    static constexpr std::string_view kMove = "Player/Move";
    /// Pass-through, 2-vector: the primary pointer's screen position.
    static constexpr std::string_view kPointerPosition = "Player/PointerPosition";
    /// Buttons.
    static constexpr std::string_view kPointerPress = "Player/PointerPress";
    static constexpr std::string_view kJump = "Player/Jump";
    static constexpr std::string_view kBoost = "Player/Boost";
};

}
