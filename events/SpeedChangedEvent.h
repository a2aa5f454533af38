#pragma once

#include "events/IEvent.h"

namespace snowsling
{

/// Raised in every physics step with the active body's speeds.
struct SpeedChangedEvent : IEvent
{
    /// World units per second, never negative.
    float speed = 0.0f;
    float verticalSpeed = 0.0f;

    SpeedChangedEvent() = default;
    SpeedChangedEvent(float speed, float verticalSpeed) : speed(speed), verticalSpeed(verticalSpeed) {}
};

}
