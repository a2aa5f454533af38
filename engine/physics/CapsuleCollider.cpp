/*
 * Keeps a capsule's dimensions, rebuilding the shape after each accepted change, and derives
 * radius and cylinder length from them under scale.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"

namespace engine
{

void CapsuleCollider::SetCenter(const Vector3& value)
{
    _center = value;
    RebuildShape();
}

void CapsuleCollider::SetRadius(float value)
{
    _radius = std::abs(value);
    RebuildShape();
}

void CapsuleCollider::SetHeight(float value)
{
    _height = std::abs(value);
    RebuildShape();
}

void CapsuleCollider::SetDirection(int value)
{
    if (value < 0 || value > 2)
    {
        // DescribeShape uses the direction as a component index, so a bad value must not be
        // stored.
        Debug::LogError("CapsuleCollider direction must be 0 (x), 1 (y) or 2 (z)");
        return;
    }
    _direction = value;
    RebuildShape();
}

ShapeDescription CapsuleCollider::DescribeShape(const Vector3& lossyScale) const
{
    const Vector3 s{std::abs(lossyScale.x), std::abs(lossyScale.y), std::abs(lossyScale.z)};
    const float axisScale = s[_direction];
    // The modulo picks the other two axes: direction 1 reads components 2 and 0.
    const float radiusScale = std::max(s[(_direction + 1) % 3], s[(_direction + 2) % 3]);
    ShapeDescription description;
    description.kind = ShapeKind::Capsule;
    description.radius = std::max(1e-4f, _radius * radiusScale);
    // Removes both caps: height 2 and radius 0.5 leave 1. With a scale of 2 across the axis the
    // radius is 1, leaving 0, a sphere.
    description.cylinderLength = std::max(0.0f, _height * axisScale - 2.0f * description.radius);
    description.axis = _direction;
    description.center = _center;
    return description;
}

}
