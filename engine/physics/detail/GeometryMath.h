#pragma once

#include "engine/math/ClosestPoints.h"

// Closest-point helpers shared by the query code. Internal to engine/physics; the tests
// themselves are public in engine/math, where game code finds them too.
namespace engine::detail
{

using engine::ClosestPointOnSegment;
using engine::ClosestPointOnTriangle;

}
