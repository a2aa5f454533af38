#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

namespace engine
{

/// A touch stick on the screen: the UI forwards a finger's down, drag and up, and the stick
/// writes (offset from where the finger went down) / movementRange, its length clamped to 1,
/// into the action at controlPath; zero when the finger lifts or the stick is disabled.
/// Values go through InputSystem, so the action changes in the next Input stage.
class OnScreenStick : public Behaviour
{
public:
    /// Pixels from the centre to the rim; a non-positive range gives full-length values.
    float movementRange() const { return _movementRange; }
    void SetMovementRange(float pixels) { _movementRange = pixels; }
    /// An action path of InputSystem::actions().
    const std::string& controlPath() const { return _controlPath; }
    void SetControlPath(std::string path) { _controlPath = std::move(path); }

    void OnPointerDown(Vector2 screenPosition);
    void OnDrag(Vector2 screenPosition);
    void OnPointerUp();

    bool isHeld() const { return _held; }
    /// The last value sent.
    Vector2 value() const { return _value; }
    /// The knob's offset from the centre in pixels, within movementRange.
    Vector2 knobOffset() const { return _knob; }

    void OnDisable() override;

private:
    void Send(Vector2 value);

    std::string _controlPath = "Player/Move";
    float _movementRange = 50.0f;
    Vector2 _start;
    Vector2 _knob;
    Vector2 _value;
    bool _held = false;
};

}
