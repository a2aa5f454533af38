#include "engine/input/OnScreenStick.h"

#include <algorithm>

#include "engine/input/InputSystem.h"

namespace engine
{

namespace
{

// Keeps a zero or negative range from dividing by zero: any drag then reads full length.
constexpr float kSmallestRange = 1e-3f;

}

void OnScreenStick::OnPointerDown(Vector2 screenPosition)
{
    // A hidden or switched-off stick takes no touch (its release already sent zero).
    if (!isActiveAndEnabled())
        return;
    _held = true;
    _start = screenPosition;
    OnDrag(screenPosition);
}

void OnScreenStick::OnDrag(Vector2 screenPosition)
{
    if (!_held)
        return;
    const float range = std::max(_movementRange, kSmallestRange);
    _knob = Vector2::ClampMagnitude(screenPosition - _start, range);
    Send(_knob / range);
}

void OnScreenStick::OnPointerUp()
{
    if (!_held)
        return;
    _held = false;
    _knob = Vector2::zero;
    Send(Vector2::zero);
}

void OnScreenStick::OnDisable()
{
    OnPointerUp();
}

void OnScreenStick::Send(Vector2 value)
{
    _value = value;
    InputSystem::SetValue(_controlPath, value);
}

}
