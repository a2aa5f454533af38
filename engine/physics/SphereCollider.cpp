#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/detail/PhysicsWorld.h"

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

ColliderShape SphereCollider::CreateShape(const Vector3& lossyScale) const
{
    const float scale = std::max({std::abs(lossyScale.x), std::abs(lossyScale.y), std::abs(lossyScale.z)});
    ColliderShape result;
    result.shape = std::make_unique<btSphereShape>(std::max(1e-4f, _radius * scale));
    result.center = _center;
    return result;
}

}
