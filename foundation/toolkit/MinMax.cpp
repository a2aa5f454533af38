/*
 * Holds a float pair that the constructor and setters put in order, while reading from JSON writes
 * both fields directly.
 */
#include "foundation/toolkit/MinMax.h"

#include "engine/assets/JsonReader.h"
#include "engine/math/Mathf.h"

namespace snowsling
{

MinMax::MinMax(float min, float max) : _min(engine::Mathf::Min(min, max)), _max(engine::Mathf::Max(min, max))
{
}

void MinMax::SetMin(float value)
{
    const float oldMax = _max;
    // From 1 and 3, a value of 5 gives 3 and 5.
    _min = engine::Mathf::Min(value, oldMax);
    _max = engine::Mathf::Max(value, oldMax);
}

void MinMax::SetMax(float value)
{
    _max = value;
    if (value < _min)
        _min = value;
}

void ReadAsset(const engine::JsonReader& reader, MinMax& value)
{
    reader.Read("m_Min", value._min);
    reader.Read("m_Max", value._max);
}

}
