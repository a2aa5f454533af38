#pragma once

#include <cstdint>

#include "events/IEvent.h"

namespace snowsling
{

/// A level has finished loading and is current; the game restarts the run on it.
struct LevelLoadingEndEvent : IEvent
{
    /// The level counter of the level being loaded.
    std::int32_t index = 0;
    /// `index` wrapped into the level order, from 0.
    std::int32_t actualIndex = 0;

    LevelLoadingEndEvent() = default;
    LevelLoadingEndEvent(std::int32_t index, std::int32_t actualIndex)
        : index(index), actualIndex(actualIndex)
    {
    }
};

}
