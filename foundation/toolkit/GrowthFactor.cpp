/*
 * Fills a GrowthFactor from the JSON keys "start" and "factor".
 */
#include "foundation/toolkit/GrowthFactor.h"

#include "engine/assets/JsonReader.h"

namespace snowsling
{

void ReadAsset(const engine::JsonReader& reader, GrowthFactor& value)
{
    reader.Read("start", value.start);
    reader.Read("factor", value.factor);
}

}
