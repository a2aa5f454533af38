#pragma once

#include <cstdint>

#include "events/IEvent.h"

namespace snowsling
{

/// An airborne stretch ended, with the figures of its last update.
struct AirTimeEndedEvent : IEvent
{
    /// Metres along world z flown beyond the air-time threshold; never negative.
    float distance = 0.0f;
    /// Seconds of game time since the stretch began.
    float duration = 0.0f;
    /// Coins earned for the stretch.
    std::int32_t reward = 0;

    AirTimeEndedEvent() = default;
    AirTimeEndedEvent(float distance, float duration, std::int32_t reward)
        : distance(distance), duration(duration), reward(reward)
    {
    }
};

}
