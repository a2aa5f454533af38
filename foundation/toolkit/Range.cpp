/*
 * Tests, samples and maps values against two bounds that are used as they stand, without being put
 * in order.
 */
#include "foundation/toolkit/Range.h"

#include "engine/assets/JsonReader.h"
#include "engine/core/Random.h"
#include "engine/math/Mathf.h"

namespace snowsling
{

bool Range::IsInRange(float value) const
{
    return min <= value && value <= max;
}

float Range::Clamp(float value) const
{
    if (value < min)
        return min;
    if (value > max)
        return max;
    return value;
}

float Range::GetRandom() const
{
    return engine::Random::Range(min, max);
}

int Range::GetRandomInt() const
{
    // Adding 1 lets max itself come up: 1 to 3 draws from 1 to 4 and truncates to 1, 2 or 3, or to
    // 4 at the very end.
    return engine::Mathf::SaturatingToInt(engine::Random::Range(min, max + 1.0f));
}

float Range::GetLinear(float t) const
{
    return min + (max - min) * t;
}

float Range::Normalize(float value) const
{
    // Comes first because the next test would return 0 here.
    if (value == min && max == value)
        return 1.0f;
    if (value <= min)
        return 0.0f;
    if (value >= max)
        return 1.0f;
    return (value - min) / (max - min);
}

float Range::NormalizeUnclamped(float value) const
{
    return (value - min) / (max - min);
}

float Range::Distance() const
{
    return max - min;
}

void ReadAsset(const engine::JsonReader& reader, Range& range)
{
    reader.Read("min", range.min);
    reader.Read("max", range.max);
}

}
