#pragma once

#include <array>
#include <cstddef>

#include "engine/math/Vector2.h"

namespace snowsling
{

/// The keys of the desktop build that play the game.
enum class DesktopKey
{
    Left,
    Right,
    Up,
    Down,
    A,
    D,
    W,
    S,
    Space
};

/// Where each desktop device reaches the player's actions: the one mapping of keys to
/// actions, fed by the platform layer as keys go down and up.
///
/// Arrow keys and W/A/S/D are the steering stick ("Move": each held key adds its direction,
/// the sum clamped to length 1, so opposite keys cancel), Space is the booster ("Boost"). The
/// mouse is a finger: the platform layer hands it to InputSystem::SetPointer (which drives
/// "PointerPosition" and "PointerPress") and to the interface's event system, so the on-screen
/// stick and the slingshot drag work as on a phone. Escape is the back key (InputSystem::PressBack).
/// Everything goes through InputSystem, so it arrives in the next Input stage as a device's input.
class DesktopInput
{
public:
    /// A key went down or up; repeats of the same state change nothing.
    void SetKey(DesktopKey key, bool down);
    /// Lifts every key held (the window lost focus).
    void ReleaseAll();

    /// The "Move" value of the keys held now.
    engine::Vector2 MoveValue() const;
    bool IsHeld(DesktopKey key) const { return _held[static_cast<std::size_t>(key)]; }

    /// The direction a steering key adds to "Move"; zero for the other keys.
    static engine::Vector2 MoveDirection(DesktopKey key);

private:
    static constexpr std::size_t kKeyCount = static_cast<std::size_t>(DesktopKey::Space) + 1;

    /// Takes the new key states and injects what changed.
    void Apply(const std::array<bool, kKeyCount>& held);

    std::array<bool, kKeyCount> _held{};
};

}
