#pragma once

#include <cassert>
#include <cmath>
#include <initializer_list>
#include <string>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

/// Algorithms that every float vector type shares, written once over the vector type.
/// V needs + - * / by float, sqrMagnitude(), magnitude(), a static Dot and a zero default.
namespace engine::detail
{

/// Component `index` (0..3) of a type with x, y, z and w.
template <typename V>
float& XyzwComponent(V& v, int index)
{
    assert(index >= 0 && index < 4);
    switch (index)
    {
    case 0:
        return v.x;
    case 1:
        return v.y;
    case 2:
        return v.z;
    default:
        return v.w;
    }
}

template <typename V>
V NormalizeOrZero(V v)
{
    const float mag = v.magnitude();
    return mag > 1e-5f ? v / mag : V{};
}

template <typename V>
V MoveTowardsVector(V current, V target, float maxDistanceDelta)
{
    const V delta = target - current;
    const float sqrDistance = delta.sqrMagnitude();
    if (sqrDistance == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + delta / std::sqrt(sqrDistance) * maxDistanceDelta;
}

template <typename V>
V ClampMagnitudeVector(V vector, float maxLength)
{
    const float sqrMag = vector.sqrMagnitude();
    if (sqrMag > maxLength * maxLength)
        return vector / std::sqrt(sqrMag) * maxLength;
    return vector;
}

/// The critically damped spring of Mathf::SmoothDamp, applied to the whole vector so that
/// maxSpeed limits the vector's speed, not each component's.
template <typename V>
V SmoothDampVector(V current, V target, V& currentVelocity, float smoothTime, float maxSpeed, float deltaTime)
{
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    V change = current - target;
    const V originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    const float sqrMag = change.sqrMagnitude();
    if (sqrMag > maxChange * maxChange)
        change = change / std::sqrt(sqrMag) * maxChange;
    target = current - change;

    const V temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * exp;
    V output = target + (change + temp) * exp;

    // Never overshoot the target.
    if (V::Dot(originalTarget - current, output - originalTarget) > 0.0f)
    {
        output = originalTarget;
        currentVelocity = V{};
    }
    return output;
}

/// "(a, b, c)" with each value in invariant fixed-point text of `decimals` digits.
inline std::string FormatTuple(std::initializer_list<float> values, int decimals)
{
    std::string out = "(";
    bool first = true;
    for (float v : values)
    {
        if (!first)
            out += ", ";
        out += Mathf::FormatFixed(v, decimals);
        first = false;
    }
    out += ")";
    return out;
}

/// "(a, b, c)" of whole numbers.
inline std::string FormatTuple(std::initializer_list<int> values)
{
    std::string out = "(";
    bool first = true;
    for (int v : values)
    {
        if (!first)
            out += ", ";
        out += std::to_string(v);
        first = false;
    }
    out += ")";
    return out;
}

/// A unit vector perpendicular to the unit vector n; which one is arbitrary but stable,
/// picked against the world axis least aligned with n.
inline Vector3 AnyPerpendicular(Vector3 n)
{
    const Vector3 axis = std::fabs(n.x) < 0.9f ? Vector3::right : Vector3::up;
    return NormalizeOrZero(Vector3::Cross(n, axis));
}

}
