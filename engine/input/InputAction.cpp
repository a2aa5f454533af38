/*
 * Turns incoming values into phases, frame stamps and signals. Apply stores the value, stamps
 * press and release frames, then chooses the notices by action type and sends them through Raise.
 * Raise sets the phase before calling handlers, and its result tells the caller whether the
 * sequence may go on. The press and release stamps follow the press point for every action type,
 * separately from the phase.
 */
#include "engine/input/InputAction.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/input/InputActionMap.h"

namespace engine
{

InputAction::InputAction(std::string name, InputActionType type, InputActionValueType valueType)
    : _name(std::move(name)), _type(type), _valueType(valueType)
{
}

std::string InputAction::path() const
{
    return _map != nullptr ? _map->name() + "/" + _name : _name;
}

float InputAction::Actuation(Vector2 value, InputActionValueType valueType)
{
    // A Float action ignores y and the sign of x, so -0.7 counts as pressed just as 0.7 does.
    return valueType == InputActionValueType::Float ? std::fabs(value.x) : value.magnitude();
}

bool InputAction::IsPressed() const
{
    return enabled() && Actuation(_value, _valueType) >= kPressPoint;
}

bool InputAction::WasPressedThisFrame() const
{
    return _pressedFrame == Time::frameCount();
}

bool InputAction::WasReleasedThisFrame() const
{
    return _releasedFrame == Time::frameCount();
}

bool InputAction::WasPerformedThisFrame() const
{
    return _performedFrame == Time::frameCount();
}

void InputAction::Enable()
{
    if (_phase == InputActionPhase::Disabled)
        _phase = InputActionPhase::Waiting;
}

void InputAction::Disable()
{
    if (_phase == InputActionPhase::Disabled)
        return;
    // Read before the value is cleared, since IsPressed() depends on it.
    const bool wasPressed = IsPressed();
    const bool inProgress = _phase == InputActionPhase::Started || _phase == InputActionPhase::Performed;
    // Cleared before Raise, so canceled handlers receive zero.
    _value = Vector2::zero;
    if (wasPressed)
        _releasedFrame = Time::frameCount();
    if (inProgress)
        Raise(_canceled, InputActionPhase::Canceled);
    // Raise leaves the phase at Canceled, so Disabled is set last, whatever a handler did.
    _phase = InputActionPhase::Disabled;
}

bool InputAction::Raise(Signal<const CallbackContext&>& signal, InputActionPhase phase)
{
    // Set before the handlers run so that a change made by one can be detected. Disabling and
    // enabling again inside a handler also gives false, because the phase is then Waiting.
    _phase = phase;
    if (phase == InputActionPhase::Performed)
        _performedFrame = Time::frameCount();
    const CallbackContext context{this, phase, _value, Time::unscaledTimeAsDouble()};
    // A throwing handler is logged; the action's own state is already consistent.
    Guarded([&] { signal.Invoke(context); });
    // A handler may have disabled the action (a map switched off on release, say): then the
    // notice sequence stops here and the action stays disabled.
    return _phase == phase;
}

void InputAction::Apply(Vector2 value)
{
    if (!enabled())
        return;
    const Vector2 previous = _value;
    const bool wasPressed = IsPressed();
    _value = value;
    const bool pressed = IsPressed();
    if (pressed && !wasPressed)
        _pressedFrame = Time::frameCount();
    if (!pressed && wasPressed)
        _releasedFrame = Time::frameCount();

    // The phase stays at Performed between inputs, so this holds from the first notice until the
    // cancel.
    const bool inProgress = _phase == InputActionPhase::Started || _phase == InputActionPhase::Performed;
    switch (_type)
    {
    case InputActionType::Button:
        if (pressed && !inProgress)
        {
            if (Raise(_started, InputActionPhase::Started))
                Raise(_performed, InputActionPhase::Performed);
        }
        else if (!pressed && inProgress)
        {
            if (Raise(_canceled, InputActionPhase::Canceled))
                _phase = InputActionPhase::Waiting;
        }
        break;
    case InputActionType::Value:
    {
        // For a Float action, 0 to 0.3 raises started and performed, 0.3 to 0.6 raises performed
        // and stamps the press frame, and 0.6 to 0 raises canceled and returns to Waiting.
        if (value == previous)
            break;
        const bool actuated = Actuation(value, _valueType) > 0.0f;
        if (actuated && !inProgress)
        {
            if (Raise(_started, InputActionPhase::Started))
                Raise(_performed, InputActionPhase::Performed);
        }
        else if (actuated)
        {
            Raise(_performed, InputActionPhase::Performed);
        }
        else if (inProgress)
        {
            if (Raise(_canceled, InputActionPhase::Canceled))
                _phase = InputActionPhase::Waiting;
        }
        break;
    }
    case InputActionType::PassThrough:
        // The phase stays at Performed afterwards, so a later Disable() raises canceled for this
        // type too.
        if (value != previous)
            Raise(_performed, InputActionPhase::Performed);
        break;
    }
}

}
