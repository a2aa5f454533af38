#pragma once

#include <cstdint>
#include <string>

#include "events/LevelStartType.h"

namespace snowsling
{

/// The record of one run. The game manager builds a new one for every report; once
/// raised in a RunEndedEvent it is shared (const) by every handler that keeps it.
struct RunInfo
{
    /// Position of the level in the looped level order.
    std::int32_t LevelIndex = 0;
    /// The same looped position.
    std::int32_t LevelName = 0;
    /// Overall level number counted from 1.
    std::int32_t ID = 0;
    LevelStartType StartedType = LevelStartType::New;
    /// Percent of the level covered, a whole number.
    float Progress = 0.0f;
    std::int32_t MiniLevelID = 0;
    std::int32_t BatteriesCollected = 0;
    /// Name of the object the vehicle crashed into in this run, or "none".
    std::string CrashColliderName;
};

}
