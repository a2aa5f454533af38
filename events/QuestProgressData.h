#pragma once

#include <cstdint>

#include "events/Ticks.h"

namespace snowsling
{

/// How far a daily task got, as QuestResultsEvent reports it.
struct QuestProgressData
{
    /// The progress value truncated toward zero; not clamped to the goal.
    std::int32_t CurrentValue = 0;
    /// Local date-time of the last progress increase, as engine::DateTime ticks
    /// (0 = DateTime::MinValue, the value when progress never increased).
    Ticks LastProgressTime{0};

    constexpr QuestProgressData() = default;
    constexpr QuestProgressData(std::int32_t currentValue, Ticks lastProgressTime)
        : CurrentValue(currentValue), LastProgressTime(lastProgressTime)
    {
    }

    /// From a task's float progress: truncated toward zero (2.9 gives 2, -2.9 gives -2).
    /// NaN gives 0 and values beyond the 32-bit range saturate, where a plain cast
    /// would be undefined.
    static QuestProgressData FromProgress(float value, Ticks lastProgressTime);
};

}
