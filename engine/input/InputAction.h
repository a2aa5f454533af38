#pragma once

#include <string>
#include <type_traits>

#include "engine/core/Signal.h"
#include "engine/math/Vector2.h"

namespace engine
{

class InputActionMap;

enum class InputActionType
{
    /// Started and performed when pressed past the press point, cancelled when released.
    Button,
    /// Started and performed when it leaves zero, performed on every change, cancelled back at zero.
    Value,
    /// Performed on every change, zero included; never started or cancelled while enabled.
    PassThrough
};

enum class InputActionValueType
{
    Float,
    Vector2
};

enum class InputActionPhase
{
    Disabled,
    Waiting,
    Started,
    Performed,
    Canceled
};

/// A named input the game reacts to ("Jump", "Move"). Values arrive through InputSystem in
/// the frame's Input stage, where the notices are raised; reads (ReadValue, IsPressed,
/// WasPressedThisFrame) reflect the latest value. Actions start disabled.
class InputAction
{
public:
    /// Actuation (|x|, or the vector's length) at which a value counts as pressed.
    static constexpr float kPressPoint = 0.5f;

    struct CallbackContext
    {
        InputAction* action = nullptr;
        InputActionPhase phase = InputActionPhase::Waiting;
        Vector2 value;
        /// Time::unscaledTimeAsDouble() of the notice.
        double time = 0.0;

        /// float: x of a float action, the length of a vector action; Vector2: the value.
        template <typename T>
        T ReadValue() const
        {
            return InputAction::Convert<T>(value, action->valueType());
        }
        bool ReadValueAsButton() const
        {
            return InputAction::Actuation(value, action->valueType()) >= kPressPoint;
        }
    };

    explicit InputAction(std::string name, InputActionType type = InputActionType::Button,
                         InputActionValueType valueType = InputActionValueType::Float);
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    const std::string& name() const { return _name; }
    InputActionType type() const { return _type; }
    InputActionValueType valueType() const { return _valueType; }
    /// The map it belongs to; null for a free-standing action.
    InputActionMap* actionMap() const { return _map; }
    /// "Map/Action", or the name alone without a map.
    std::string path() const;

    Signal<const CallbackContext&>& started() { return _started; }
    Signal<const CallbackContext&>& performed() { return _performed; }
    /// Raised with the value that ended it (zero once released or disabled).
    Signal<const CallbackContext&>& canceled() { return _canceled; }

    /// Zero while disabled.
    template <typename T>
    T ReadValue() const
    {
        return Convert<T>(_value, _valueType);
    }
    InputActionPhase phase() const { return _phase; }
    bool IsPressed() const;
    bool WasPressedThisFrame() const;
    bool WasReleasedThisFrame() const;
    bool WasPerformedThisFrame() const;
    /// Performed during this frame's Input stage.
    bool triggered() const { return WasPerformedThisFrame(); }

    bool enabled() const { return _phase != InputActionPhase::Disabled; }
    void Enable();
    /// Cancels a started or performed action and drops its value.
    void Disable();

    /// Sets the value now and raises the notices it causes. InputSystem calls it in the
    /// Input stage; game code injects through InputSystem instead. Ignored while disabled.
    void Apply(Vector2 value);

    static float Actuation(Vector2 value, InputActionValueType valueType);

private:
    friend class InputActionMap;

    template <typename T>
    static T Convert(Vector2 value, InputActionValueType valueType)
    {
        if constexpr (std::is_same_v<T, Vector2>)
            return value;
        else if constexpr (std::is_same_v<T, float>)
            return valueType == InputActionValueType::Float ? value.x : value.magnitude();
        else if constexpr (std::is_same_v<T, bool>)
            return Actuation(value, valueType) >= kPressPoint;
        else
            static_assert(std::is_same_v<T, Vector2>, "ReadValue reads float, bool or Vector2");
    }

    /// False when a handler changed the phase (disabled the action): the caller stops.
    bool Raise(Signal<const CallbackContext&>& signal, InputActionPhase phase);

    std::string _name;
    InputActionType _type;
    InputActionValueType _valueType;
    InputActionMap* _map = nullptr;
    InputActionPhase _phase = InputActionPhase::Disabled;
    Vector2 _value;
    int _pressedFrame = -1;
    int _releasedFrame = -1;
    int _performedFrame = -1;
    Signal<const CallbackContext&> _started;
    Signal<const CallbackContext&> _performed;
    Signal<const CallbackContext&> _canceled;
};

}
