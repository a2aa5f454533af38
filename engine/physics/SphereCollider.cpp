/*
 * Holds a sphere's centre and radius, and rebuilds the shape whenever a setter changes either.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace engine
{

void SphereCollider::SetCenter(const Vector3& value)
{
    _center = value;
    RebuildShape();
}

void SphereCollider::SetRadius(float value)
{
    _radius = std::abs(value);
    RebuildShape();
}

ShapeDescription SphereCollider::DescribeShape(const Vector3& lossyScale) const
{
    const float scale = std::max({std::abs(lossyScale.x), std::abs(lossyScale.y), std::abs(lossyScale.z)});
    ShapeDescription description;
    description.kind = ShapeKind::Sphere;
    // Scale (1, -3, 2) with radius 0.5 gives 1.5; the floor keeps a zero scale or radius from
    // yielding an empty sphere.
    description.radius = std::max(1e-4f, _radius * scale);
    description.center = _center;
    return description;
}

}
