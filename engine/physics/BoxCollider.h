#pragma once

#include "engine/physics/Collider.h"

namespace engine
{

/// A box of `size` (full edge lengths, object-local) centred at `center`.
class BoxCollider final : public Collider
{
public:
    const Vector3& center() const { return _center; }
    void SetCenter(const Vector3& value);
    const Vector3& size() const { return _size; }
    /// Negative edges are taken as their absolute value.
    void SetSize(const Vector3& value);

protected:
    ShapeDescription DescribeShape(const Vector3& lossyScale) const override;

private:
    Vector3 _center;
    Vector3 _size = Vector3::one;
};

}
