#pragma once

#include <cstdint>

namespace snowsling
{

/// The day's daily-task set as the task manager sees it at one moment. The manager
/// builds a new one for every quest event; the events share it read-only.
struct QuestsSetData
{
    /// Position of the current day's set among the loaded day sets, from 0.
    std::int32_t SetID = 0;
    /// Task definitions in the day's set, including those no task could be made for.
    std::int32_t TotalQuests = 0;
    /// The day's tasks whose state is Completed or Collected.
    std::int32_t FinishedQuests = 0;

    constexpr QuestsSetData() = default;
    constexpr QuestsSetData(std::int32_t setId, std::int32_t totalQuests, std::int32_t finishedQuests)
        : SetID(setId), TotalQuests(totalQuests), FinishedQuests(finishedQuests)
    {
    }
};

}
