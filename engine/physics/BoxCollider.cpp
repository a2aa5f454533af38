#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/detail/PhysicsWorld.h"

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

ColliderShape BoxCollider::CreateShape(const Vector3& lossyScale) const
{
    constexpr float kMinHalf = 1e-4f;
    const btVector3 half(std::max(kMinHalf, std::abs(_size.x * lossyScale.x) * 0.5f),
                         std::max(kMinHalf, std::abs(_size.y * lossyScale.y) * 0.5f),
                         std::max(kMinHalf, std::abs(_size.z * lossyScale.z) * 0.5f));
    auto box = std::make_unique<btBoxShape>(half);
    // Bullet keeps the margin inside the box; thin boxes need a thinner one.
    const float thinnest = half[half.minAxis()];
    box->setMargin(std::min(box->getMargin(), 0.5f * thinnest));
    ColliderShape result;
    result.shape = std::move(box);
    result.center = _center;
    return result;
}

}
