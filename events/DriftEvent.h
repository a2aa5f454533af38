#pragma once

#include "events/IEvent.h"

namespace snowsling
{

/// The turn of the direction of travel on the ground since the previous DriftEvent.
struct DriftEvent : IEvent
{
    /// Degrees, 0 to 180.
    float angle = 0.0f;

    DriftEvent() = default;
    explicit DriftEvent(float angle) : angle(angle) {}
};

}
