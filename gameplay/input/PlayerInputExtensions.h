#pragma once

#include <string_view>

#include "engine/core/Signal.h"
#include "engine/math/Vector2.h"

namespace engine
{
class InputActionAsset;
}

namespace snowsling
{

class ButtonEvents;
class StickEvents;

/// What one Bind made: the handlers on the action's performed and canceled notices. Move-only;
/// destroying it unbinds, so the owner of the target keeps it (the actions outlive scenes).
/// Empty when the action was not found.
struct PlayerInputBinding
{
    engine::Connection performed;
    engine::Connection canceled;

    bool IsBound() const { return performed.IsConnected(); }
};

/// Binds input actions of a player-input asset to the game's callbacks. Every overload
/// listens to the action's performed and canceled notices, so a target hears both the
/// action's values and its end (a cancel carries zero). `actionPath` is "Map/Action" or a
/// bare name (see InputActionAsset::FindAction); an unknown action logs an error and binds
/// nothing. The target must outlive the returned binding.
struct PlayerInputExtensions
{
    PlayerInputExtensions() = delete;

    /// The action's value read as a button (pressed past its press point).
    [[nodiscard]] static PlayerInputBinding Bind(engine::InputActionAsset& playerInput,
                                                 std::string_view actionPath, engine::Signal<bool>& target);
    /// The value as a button into ButtonEvents::SetValue.
    [[nodiscard]] static PlayerInputBinding Bind(engine::InputActionAsset& playerInput,
                                                 std::string_view actionPath, ButtonEvents& target);
    /// The 2-vector value into StickEvents::SetValue.
    [[nodiscard]] static PlayerInputBinding Bind(engine::InputActionAsset& playerInput,
                                                 std::string_view actionPath, StickEvents& target);
    [[nodiscard]] static PlayerInputBinding Bind(engine::InputActionAsset& playerInput,
                                                 std::string_view actionPath, engine::Signal<float>& target);
    [[nodiscard]] static PlayerInputBinding Bind(engine::InputActionAsset& playerInput,
                                                 std::string_view actionPath,
                                                 engine::Signal<engine::Vector2>& target);

    /// True when |value| is approximately 0 (Mathf::Approximately(0, |value|)): only a length
    /// below eight times the smallest positive float counts, so any real stick offset is not zero.
    static bool IsZero(engine::Vector2 value);
};

}
