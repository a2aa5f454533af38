/*
 * Stores the box's local centre and edge lengths, rebuilds the shape after a change, and turns
 * them into a scaled shape description.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

namespace engine
{

void BoxCollider::SetCenter(const Vector3& value)
{
    _center = value;
    RebuildShape();
}

void BoxCollider::SetSize(const Vector3& value)
{
    _size = {std::abs(value.x), std::abs(value.y), std::abs(value.z)};
    RebuildShape();
}

ShapeDescription BoxCollider::DescribeShape(const Vector3& lossyScale) const
{
    constexpr float kMinHalf = 1e-4f;
    ShapeDescription description;
    description.kind = ShapeKind::Box;
    // An edge of 3 at scale -2 gives a half extent of 3; a flat edge of 0 is raised to 1e-4.
    description.halfExtents = {std::max(kMinHalf, std::abs(_size.x * lossyScale.x) * 0.5f),
                               std::max(kMinHalf, std::abs(_size.y * lossyScale.y) * 0.5f),
                               std::max(kMinHalf, std::abs(_size.z * lossyScale.z) * 0.5f)};
    description.center = _center;
    return description;
}

}
