#include "engine/math/Vector4.h"

#include "engine/math/Mathf.h"

#include <cassert>
#include <cmath>

namespace engine
{

float& Vector4::operator[](int index)
{
    assert(index >= 0 && index < 4);
    switch (index)
    {
    case 0:
        return x;
    case 1:
        return y;
    case 2:
        return z;
    default:
        return w;
    }
}

float Vector4::operator[](int index) const
{
    return const_cast<Vector4&>(*this)[index];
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
    std::string out = "(";
    out += Mathf::FormatFixed(x, 2);
    out += ", ";
    out += Mathf::FormatFixed(y, 2);
    out += ", ";
    out += Mathf::FormatFixed(z, 2);
    out += ", ";
    out += Mathf::FormatFixed(w, 2);
    out += ")";
    return out;
}

float Vector4::Distance(Vector4 a, Vector4 b)
{
    return (a - b).magnitude();
}

Vector4 Vector4::Normalize(Vector4 v)
{
    float mag = v.magnitude();
    return mag > 1e-5f ? v / mag : zero;
}

Vector4 Vector4::Lerp(Vector4 a, Vector4 b, float t)
{
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector4 Vector4::MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta)
{
    Vector4 delta = target - current;
    float sqrDistance = delta.sqrMagnitude();
    if (sqrDistance == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + delta / std::sqrt(sqrDistance) * maxDistanceDelta;
}

Vector4 Vector4::Project(Vector4 a, Vector4 b)
{
    float sqrMag = b.sqrMagnitude();
    if (sqrMag < 1e-15f)
        return zero;
    return b * (Dot(a, b) / sqrMag);
}

}
