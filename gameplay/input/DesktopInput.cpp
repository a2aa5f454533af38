/*
 * Turns held keys into a steering vector and a boost button. SetKey and ReleaseAll each build a
 * full set of key states and hand it to Apply, which stores it and injects only the values that
 * differ from before.
 */
#include "gameplay/input/DesktopInput.h"

#include "engine/input/InputSystem.h"
#include "gameplay/input/PlayerInputActions.h"

namespace snowsling
{

engine::Vector2 DesktopInput::MoveDirection(DesktopKey key)
{
    switch (key)
    {
    case DesktopKey::Left:
    case DesktopKey::A:
        return engine::Vector2::left;
    case DesktopKey::Right:
    case DesktopKey::D:
        return engine::Vector2::right;
    case DesktopKey::Up:
    case DesktopKey::W:
        return engine::Vector2::up;
    case DesktopKey::Down:
    case DesktopKey::S:
        return engine::Vector2::down;
    case DesktopKey::Space:
        break;
    }
    return engine::Vector2::zero;
}

engine::Vector2 DesktopInput::MoveValue() const
{
    engine::Vector2 sum;
    for (std::size_t i = 0; i < kKeyCount; ++i)
    {
        if (_held[i])
            sum += MoveDirection(static_cast<DesktopKey>(i));
    }
    // Left and Up add up to (-1, 1), about 1.41 long, and come out as about (-0.71, 0.71), so a
    // diagonal steers no harder than one key. Left and A give (-2, 0), cut to (-1, 0).
    return engine::Vector2::ClampMagnitude(sum, 1.0f);
}

void DesktopInput::SetKey(DesktopKey key, bool down)
{
    if (IsHeld(key) == down)
        return;
    std::array<bool, kKeyCount> held = _held;
    held[static_cast<std::size_t>(key)] = down;
    Apply(held);
}

void DesktopInput::ReleaseAll()
{
    Apply({});
}

void DesktopInput::Apply(const std::array<bool, kKeyCount>& held)
{
    // MoveValue and IsHeld read _held, so both old values must be taken before it is overwritten.
    const engine::Vector2 before = MoveValue();
    const bool boostBefore = IsHeld(DesktopKey::Space);
    _held = held;
    const engine::Vector2 after = MoveValue();
    // One injection per change, so a chord released at once reaches "Move" as one value.
    if (after.x != before.x || after.y != before.y)
        engine::InputSystem::SetValue(PlayerInputActions::kMove, after);
    if (IsHeld(DesktopKey::Space) != boostBefore)
    {
        if (boostBefore)
            engine::InputSystem::Release(PlayerInputActions::kBoost);
        else
            engine::InputSystem::Press(PlayerInputActions::kBoost);
    }
}

}
