#include "engine/math/Vector2.h"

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
    return mag > 1e-5f ? *this / mag : zero;
}

void Vector2::Normalize()
{
    *this = normalized();
}

std::string Vector2::ToString() const
{
    std::string out = "(";
    out += Mathf::FormatFixed(x, 2);
    out += ", ";
    out += Mathf::FormatFixed(y, 2);
    out += ")";
    return out;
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
    Vector2 delta = target - current;
    float sqrDistance = delta.sqrMagnitude();
    if (sqrDistance == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + delta / std::sqrt(sqrDistance) * maxDistanceDelta;
}

float Vector2::Angle(Vector2 from, Vector2 to)
{
    float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f)
        return 0.0f;
    float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to)
{
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::Reflect(Vector2 inDirection, Vector2 inNormal)
{
    return inDirection - 2.0f * Dot(inNormal, inDirection) * inNormal;
}

Vector2 Vector2::ClampMagnitude(Vector2 vector, float maxLength)
{
    float sqrMag = vector.sqrMagnitude();
    if (sqrMag > maxLength * maxLength)
        return vector / std::sqrt(sqrMag) * maxLength;
    return vector;
}

Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime)
{
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    Vector2 change = current - target;
    Vector2 originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    float sqrMag = change.sqrMagnitude();
    if (sqrMag > maxChange * maxChange)
        change = change / std::sqrt(sqrMag) * maxChange;
    target = current - change;

    Vector2 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * exp;
    Vector2 output = target + (change + temp) * exp;

    if (Dot(originalTarget - current, output - originalTarget) > 0.0f)
    {
        output = originalTarget;
        currentVelocity = zero;
    }
    return output;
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
    return std::sqrt(static_cast<float>(sqrMagnitude()));
}

std::string Vector2Int::ToString() const
{
    // Appending rather than "(" + ... avoids a false -Wrestrict from GCC 12 at -O2.
    std::string out = "(";
    out += std::to_string(x);
    out += ", ";
    out += std::to_string(y);
    out += ")";
    return out;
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
    return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y)};
}
Vector2Int Vector2Int::CeilToInt(Vector2 v)
{
    return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y)};
}

}
