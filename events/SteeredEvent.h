#pragma once

#include "engine/math/Vector2.h"
#include "events/IEvent.h"

namespace snowsling
{

/// The stick moved while the vehicle drives.
struct SteeredEvent : IEvent
{
    /// The stick value: x to the right, y forward; length at most 1.
    engine::Vector2 input;
    /// Steering amount, positive towards world +x.
    float inputSteering = 0.0f;

    SteeredEvent() = default;
    SteeredEvent(engine::Vector2 input, float inputSteering) : input(input), inputSteering(inputSteering) {}
};

}
