#pragma once

#include "engine/math/Vector2.h"
#include "events/IEvent.h"

namespace snowsling
{

/// The sling was released with enough pull: the vehicle was launched, or the launch was
/// refused for want of a ticket.
struct LaunchedEvent : IEvent
{
    /// False when the launch was refused (no ticket left).
    bool isSuccess = false;
    /// The launch force (reversed pull times the multipliers), the same in both cases.
    engine::Vector2 launchForce;

    LaunchedEvent() = default;
    LaunchedEvent(bool isSuccess, engine::Vector2 launchForce)
        : isSuccess(isSuccess), launchForce(launchForce)
    {
    }
};

}
