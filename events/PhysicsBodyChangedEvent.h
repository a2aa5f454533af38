#pragma once

#include "events/ForwardTypes.h"
#include "events/IEvent.h"

namespace snowsling
{

/// Another physics body now represents the vehicle (its own, or the ragdoll's after a crash).
struct PhysicsBodyChangedEvent : IEvent
{
    /// A component of the vehicle or its ragdoll; not owned, may be destroyed later.
    PlayerPhysicsBody* physicsBody = nullptr;
    /// True exactly when `physicsBody` is the ragdoll's body.
    bool lockCameraHorizon = false;

    PhysicsBodyChangedEvent() = default;
    PhysicsBodyChangedEvent(PlayerPhysicsBody* physicsBody, bool lockCameraHorizon)
        : physicsBody(physicsBody), lockCameraHorizon(lockCameraHorizon)
    {
    }
};

}
