#pragma once

#include <cstdint>

#include "events/IEvent.h"

namespace snowsling
{

/// One physics step of an airborne stretch, with its figures so far.
struct AirTimeUpdatedEvent : IEvent
{
    /// Metres along world z flown beyond the air-time threshold; never negative.
    float distance = 0.0f;
    /// Seconds of game time since the stretch began.
    float duration = 0.0f;
    /// Coins earned for the stretch.
    std::int32_t reward = 0;

    AirTimeUpdatedEvent() = default;
    AirTimeUpdatedEvent(float distance, float duration, std::int32_t reward)
        : distance(distance), duration(duration), reward(reward)
    {
    }
};

}
