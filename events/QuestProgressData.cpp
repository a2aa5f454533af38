/*
 * Converts a task's float progress into the whole-number record that quest results carry.
 */
#include "events/QuestProgressData.h"

#include <cmath>
#include <limits>

namespace snowsling
{

QuestProgressData QuestProgressData::FromProgress(float value, Ticks lastProgressTime)
{
    std::int32_t current = 0;
    // NaN fails both range comparisons, so without this test it would reach the cast. The upper
    // bound is 2^31, exact as a float, unlike the largest int32.
    if (std::isnan(value))
        current = 0;
    else if (value >= 2147483648.0f)
        current = std::numeric_limits<std::int32_t>::max();
    else if (value < -2147483648.0f)
        current = std::numeric_limits<std::int32_t>::min();
    else
        current = static_cast<std::int32_t>(value);
    return QuestProgressData(current, lastProgressTime);
}

}
