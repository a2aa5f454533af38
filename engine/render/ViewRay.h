#pragma once

#include "engine/math/Vector3.h"

namespace engine
{

/// A ray from a camera: an origin and a unit direction. Its own small type, so that the
/// render layer needs no physics; physics queries take the two vectors.
struct ViewRay
{
    Vector3 origin;
    Vector3 direction = Vector3::forward;

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}
