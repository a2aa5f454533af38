#pragma once

#include <cstdint>

#include "events/IEvent.h"

namespace snowsling
{

/// A level has begun to load (the curtain is shown).
struct LevelLoadingStartEvent : IEvent
{
    /// The level counter of the level being loaded.
    std::int32_t index = 0;
    /// `index` wrapped into the level order, from 0.
    std::int32_t actualIndex = 0;

    LevelLoadingStartEvent() = default;
    LevelLoadingStartEvent(std::int32_t index, std::int32_t actualIndex)
        : index(index), actualIndex(actualIndex)
    {
    }
};

}
