/*
 * Holds the parts of the float and int 2D vectors that need square roots, trigonometry, rounding
 * or text. Movement, length clamping, damping and formatting forward to shared detail templates,
 * while the angle functions are worked out here. SmoothDamp keeps its state in the caller's
 * currentVelocity, so the same variable must be passed on each step of one motion.
 */
#include "engine/math/Vector2.h"

#include "engine/math/VectorAlgorithms.h"

#include "engine/math/Mathf.h"

#include <cassert>
#include <cmath>

namespace engine
{

float& Vector2::operator[](int index)
{
    assert(index >= 0 && index < 2);
    return index == 0 ? x : y;
}

float Vector2::operator[](int index) const
{
    assert(index >= 0 && index < 2);
    return index == 0 ? x : y;
}

float Vector2::magnitude() const
{
    return std::sqrt(sqrMagnitude());
}

Vector2 Vector2::normalized() const
{
    float mag = magnitude();
    // Very short vectors become zero because their direction is mostly rounding noise and the
    // division could blow up.
    return mag > 1e-5f ? *this / mag : zero;
}

void Vector2::Normalize()
{
    *this = normalized();
}

std::string Vector2::ToString() const
{
    return detail::FormatTuple({x, y}, 2);
}

float Vector2::Distance(Vector2 a, Vector2 b)
{
    return (a - b).magnitude();
}

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t)
{
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta)
{
    return detail::MoveTowardsVector(current, target, maxDistanceDelta);
}

float Vector2::Angle(Vector2 from, Vector2 to)
{
    // One root of the product replaces two separate lengths. The clamp below keeps rounding from
    // pushing acos out of its domain.
    float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f)
        return 0.0f;
    float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to)
{
    // The sign comes from the z component of the 3D cross product: right to up gives 1 * 1 - 0 * 0
    // = 1, so +90.
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::Reflect(Vector2 inDirection, Vector2 inNormal)
{
    // inNormal must have unit length, or the reflected part is scaled wrongly. (1, -1) against up
    // has dot -1 and becomes (1, 1).
    return inDirection - 2.0f * Dot(inNormal, inDirection) * inNormal;
}

Vector2 Vector2::ClampMagnitude(Vector2 vector, float maxLength)
{
    return detail::ClampMagnitudeVector(vector, maxLength);
}

Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime)
{
    return detail::SmoothDampVector(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                            float deltaTime)
{
    return SmoothDamp(current, target, currentVelocity, smoothTime, Mathf::Infinity, deltaTime);
}

int& Vector2Int::operator[](int index)
{
    assert(index >= 0 && index < 2);
    return index == 0 ? x : y;
}

int Vector2Int::operator[](int index) const
{
    assert(index >= 0 && index < 2);
    return index == 0 ? x : y;
}

float Vector2Int::magnitude() const
{
    // The squares are summed as int before the cast, so components must be small enough for that
    // sum to fit; 32767 in both still does.
    return std::sqrt(static_cast<float>(sqrMagnitude()));
}

std::string Vector2Int::ToString() const
{
    return detail::FormatTuple({x, y});
}

float Vector2Int::Distance(Vector2Int a, Vector2Int b)
{
    return (a - b).magnitude();
}

Vector2Int Vector2Int::RoundToInt(Vector2 v)
{
    return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y)};
}
Vector2Int Vector2Int::FloorToInt(Vector2 v)
{
    // Floor goes towards negative infinity, so -0.5 becomes -1, where a plain cast would give 0.
    return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y)};
}
Vector2Int Vector2Int::CeilToInt(Vector2 v)
{
    return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y)};
}

}
