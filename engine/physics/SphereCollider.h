#pragma once

#include "engine/physics/Collider.h"

namespace engine
{

/// A sphere of `radius` at `center`. Under non-uniform scale the radius grows with the
/// largest scale axis.
class SphereCollider final : public Collider
{
public:
    const Vector3& center() const { return _center; }
    void SetCenter(const Vector3& value);
    float radius() const { return _radius; }
    void SetRadius(float value);

protected:
    ShapeDescription DescribeShape(const Vector3& lossyScale) const override;

private:
    Vector3 _center;
    float _radius = 0.5f;
};

}
