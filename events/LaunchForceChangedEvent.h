#pragma once

#include "engine/math/Vector2.h"
#include "events/IEvent.h"

namespace snowsling
{

/// The aiming stick moved the sling while the player aims.
struct LaunchForceChangedEvent : IEvent
{
    /// The pull divided by the pull range: each component in -1..1, y never positive.
    engine::Vector2 launchForce;

    LaunchForceChangedEvent() = default;
    explicit LaunchForceChangedEvent(engine::Vector2 launchForce) : launchForce(launchForce) {}
};

}
