#pragma once

#include "engine/physics/Collider.h"

namespace engine
{

/// A capsule at `center` along local axis `direction` (0 x, 1 y, 2 z). `height` is the full
/// length including both caps; a height below twice the radius makes it a sphere. Scale along
/// the axis stretches the height, the larger of the other two the radius.
class CapsuleCollider final : public Collider
{
public:
    const Vector3& center() const { return _center; }
    void SetCenter(const Vector3& value);
    float radius() const { return _radius; }
    void SetRadius(float value);
    float height() const { return _height; }
    void SetHeight(float value);
    int direction() const { return _direction; }
    /// Values outside 0..2 log an error and change nothing.
    void SetDirection(int value);

protected:
    ShapeDescription DescribeShape(const Vector3& lossyScale) const override;

private:
    Vector3 _center;
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

}
