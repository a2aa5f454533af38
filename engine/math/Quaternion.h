#pragma once

#include "engine/math/Vector3.h"

#include <string>

namespace engine
{

/// A rotation as a unit quaternion. Conventions: angles in degrees; q * v
/// rotates v; a * b applies b first, then a; Euler angles apply z, then x, then
/// y, so Euler(x, y, z) == AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward).
/// Default-constructs to identity (not to all zeros) so an unset rotation is valid.
struct Quaternion
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float xValue, float yValue, float zValue, float wValue)
        : x(xValue), y(yValue), z(zValue), w(wValue)
    {
    }

    static const Quaternion identity;

    /// index must be 0..3 (x, y, z, w).
    float& operator[](int index);
    float operator[](int index) const;

    constexpr void Set(float newX, float newY, float newZ, float newW)
    {
        x = newX;
        y = newY;
        z = newZ;
        w = newW;
    }

    /// Euler angles in degrees, each in [0, 360).
    Vector3 eulerAngles() const;
    void SetEulerAngles(Vector3 euler);
    Quaternion normalized() const;
    void Normalize();
    /// Angle in degrees in [0, 360] and the unit axis; the axis is right for a
    /// (near) identity rotation.
    void ToAngleAxis(float& angle, Vector3& axis) const;
    /// "(x.xxxxx, y.yyyyy, z.zzzzz, w.wwwww)", invariant culture.
    std::string ToString() const;

    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 euler);
    /// identity when axis is (nearly) zero; the axis need not be normalised.
    static Quaternion AngleAxis(float angle, Vector3 axis);
    /// Rotation whose z axis points along forward and whose y axis is as close
    /// to upwards as possible. identity for a zero forward; when forward is
    /// parallel to upwards the result still looks along forward.
    static Quaternion LookRotation(Vector3 forward, Vector3 upwards = Vector3::up);
    /// Shortest rotation taking the direction of from to that of to; a
    /// half-turn about some perpendicular axis for opposite vectors.
    static Quaternion FromToRotation(Vector3 fromDirection, Vector3 toDirection);
    static Quaternion Inverse(Quaternion rotation);
    static constexpr float Dot(Quaternion a, Quaternion b)
    {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    /// Angle in degrees between two rotations.
    static float Angle(Quaternion a, Quaternion b);
    /// Spherical interpolation along the shorter arc; t clamped to 0..1.
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    /// Normalised linear interpolation along the shorter arc; t clamped to 0..1.
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
    /// Turns from towards to by at most maxDegreesDelta (negative turns away).
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
    /// identity when q is (nearly) zero.
    static Quaternion Normalize(Quaternion q);

    friend constexpr Quaternion operator*(Quaternion a, Quaternion b)
    {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    /// Rotates point by the (unit) quaternion.
    friend constexpr Vector3 operator*(Quaternion rotation, Vector3 point)
    {
        Vector3 u{rotation.x, rotation.y, rotation.z};
        Vector3 t = Vector3::Cross(u, point) * 2.0f;
        return point + t * rotation.w + Vector3::Cross(u, t);
    }
    constexpr Quaternion& operator*=(Quaternion o) { return *this = *this * o; }
    /// Equal when the rotations match closely; q and -q (the same rotation) compare unequal.
    friend constexpr bool operator==(Quaternion a, Quaternion b) { return Dot(a, b) > 0.999999f; }
};

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};

}
