#pragma once

#include "engine/math/Vector3.h"
#include "events/IEvent.h"

namespace snowsling
{

/// A falling meteorite hit its target point.
struct MeteoriteImpactEvent : IEvent
{
    /// World position of the impact.
    engine::Vector3 position;
    float strength = 0.0f;

    MeteoriteImpactEvent() = default;
    MeteoriteImpactEvent(engine::Vector3 position, float strength) : position(position), strength(strength) {}
};

}
