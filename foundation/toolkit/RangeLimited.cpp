#include "foundation/toolkit/RangeLimited.h"

#include "engine/assets/JsonReader.h"
#include "engine/math/Mathf.h"

namespace snowsling
{

// Mathf::Clamp, not std::clamp: a lower bound above the upper one is allowed here (min 4 with
// max 2 gives max 4), which std::clamp leaves undefined.
RangeLimited::RangeLimited(float minValue, float maxValue, float limitMinValue, float limitMaxValue)
    : min(engine::Mathf::Clamp(minValue, limitMinValue, limitMaxValue)),
      max(engine::Mathf::Clamp(maxValue, minValue, limitMaxValue)), limitMin(limitMinValue),
      limitMax(limitMaxValue)
{
}

void ReadAsset(const engine::JsonReader& reader, RangeLimited& range)
{
    reader.Read("min", range.min);
    reader.Read("max", range.max);
    reader.Read("limitMin", range.limitMin);
    reader.Read("limitMax", range.limitMax);
}

}
