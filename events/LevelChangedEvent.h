#pragma once

#include <cstdint>

#include "events/IEvent.h"

namespace snowsling
{

/// The level counter has been stored; its level starts loading right after.
struct LevelChangedEvent : IEvent
{
    /// The level counter: finished levels counted from 0, never wrapped.
    std::int32_t index = 0;

    LevelChangedEvent() = default;
    explicit LevelChangedEvent(std::int32_t index) : index(index) {}
};

}
