/*
 * Defines the members of the four-component float vector that are not inline, mostly by passing
 * the work to templates shared by the vector types.
 */
#include "engine/math/Vector4.h"

#include "engine/math/VectorAlgorithms.h"

#include "engine/math/Mathf.h"

#include <cassert>
#include <cmath>

namespace engine
{

float& Vector4::operator[](int index)
{
    return detail::XyzwComponent(*this, index);
}

float Vector4::operator[](int index) const
{
    // The helper takes a mutable reference, so const is cast away; the component is just read here
    // and returned by value.
    return detail::XyzwComponent(const_cast<Vector4&>(*this), index);
}

float Vector4::magnitude() const
{
    return std::sqrt(sqrMagnitude());
}

Vector4 Vector4::normalized() const
{
    return Normalize(*this);
}

void Vector4::Normalize()
{
    *this = Normalize(*this);
}

std::string Vector4::ToString() const
{
    return detail::FormatTuple({x, y, z, w}, 2);
}

float Vector4::Distance(Vector4 a, Vector4 b)
{
    return (a - b).magnitude();
}

Vector4 Vector4::Normalize(Vector4 v)
{
    return detail::NormalizeOrZero(v);
}

Vector4 Vector4::Lerp(Vector4 a, Vector4 b, float t)
{
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector4 Vector4::MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta)
{
    return detail::MoveTowardsVector(current, target, maxDistanceDelta);
}

Vector4 Vector4::Project(Vector4 a, Vector4 b)
{
    float sqrMag = b.sqrMagnitude();
    // Treats b as zero below a length of about 3e-8, ahead of the division.
    if (sqrMag < 1e-15f)
        return zero;
    // For a = (2, 3, 0, 0) and b = (4, 0, 0, 0) the factor is 8 / 16, giving (2, 0, 0, 0).
    return b * (Dot(a, b) / sqrMag);
}

}
