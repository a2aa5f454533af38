/*
 * Compares two rope settings records, counts exactly and floats within a tolerance, so rounding
 * noise is not taken for a change.
 */
#include "level/ropes/RopeData.h"

#include <cmath>

namespace snowsling
{

namespace
{

constexpr float kTolerance = 0.0001f;

bool Differs(float a, float b)
{
    return std::abs(a - b) > kTolerance;
}

}

bool RopeData::HasTopologyChanged(const RopeData& other) const
{
    // A width going from 0.1 to 0.10005 counts as unchanged, to 0.102 as changed.
    return LinePoints != other.LinePoints || RadialDivisions != other.RadialDivisions ||
           Differs(Width, other.Width) || Differs(Length, other.Length) ||
           Differs(TilingPerMeter, other.TilingPerMeter);
}

bool RopeData::HasPhysicsParametersChanged(const RopeData& other) const
{
    return Differs(MidPointWeight, other.MidPointWeight) || Differs(MidPointPosition, other.MidPointPosition);
}

}
