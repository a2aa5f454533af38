/*
 * Gives four floats value semantics, so operators and static functions take copies and return new
 * vectors. Simple arithmetic is constexpr and inline, while functions needing a square root,
 * clamping or text are defined out of line. The compound operators are built on the binary ones,
 * and equality and length rest on the same squared length.
 */
#pragma once

#include "engine/math/Vector3.h"

#include <limits>
#include <string>

namespace engine
{

/// A 4D vector of floats (homogeneous points, matrix rows and columns).
/// Equality is approximate (squared distance below 1e-10). Converts implicitly
/// from Vector3/Vector2 (missing components 0) and to them (dropping components).
struct Vector4
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float xValue, float yValue, float zValue, float wValue)
        : x(xValue), y(yValue), z(zValue), w(wValue)
    {
    }
    // Leaves w at 0, so a homogeneous point needs the four-argument form with w = 1.
    constexpr Vector4(float xValue, float yValue, float zValue) : x(xValue), y(yValue), z(zValue) {}
    constexpr Vector4(float xValue, float yValue) : x(xValue), y(yValue) {}
    constexpr Vector4(Vector3 v) : x(v.x), y(v.y), z(v.z) {}
    constexpr Vector4(Vector2 v) : x(v.x), y(v.y) {}
    // Drops w without dividing by it: (2, 4, 6, 2) becomes (2, 4, 6), not (1, 2, 3).
    constexpr operator Vector3() const { return {x, y, z}; }
    constexpr operator Vector2() const { return {x, y}; }

    // The constants are defined after the struct, because a constexpr object needs a complete
    // type.
    static const Vector4 zero;
    static const Vector4 one;
    static const Vector4 positiveInfinity;
    static const Vector4 negativeInfinity;

    /// index must be 0..3.
    float& operator[](int index);
    float operator[](int index) const;

    constexpr void Set(float newX, float newY, float newZ, float newW)
    {
        x = newX;
        y = newY;
        z = newZ;
        w = newW;
    }
    float magnitude() const;
    // Avoids the square root, so compare it with a squared limit: a length limit of 3 means 9
    // here.
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    /// Unit vector in the same direction, or zero when the magnitude is <= 1e-5.
    Vector4 normalized() const;
    // Works in place; a vector too short to normalise becomes zero instead of keeping its value.
    void Normalize();
    /// "(x.xx, y.yy, z.zz, w.ww)", invariant culture.
    std::string ToString() const;

    static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Distance(Vector4 a, Vector4 b);
    static Vector4 Normalize(Vector4 v);
    // Clamps t to 0..1 first, so the result stays between a and b.
    static Vector4 Lerp(Vector4 a, Vector4 b, float t);
    // A t outside 0..1 extrapolates: from 2 to 6, t = 1.5 gives 8.
    static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t)
    {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
    // Returns target itself once it is within maxDistanceDelta, so repeated calls arrive exactly.
    // A negative delta moves away from target.
    static Vector4 MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta);
    // The part of a that lies along b, or zero when the squared length of b is below 1e-15.
    static Vector4 Project(Vector4 a, Vector4 b);
    static constexpr Vector4 Scale(Vector4 a, Vector4 b)
    {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    // Works per component, so the result can differ from both inputs: x and y of (1, 5) and (3, 2)
    // give (1, 2).
    static constexpr Vector4 Min(Vector4 a, Vector4 b)
    {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z, a.w < b.w ? a.w : b.w};
    }
    static constexpr Vector4 Max(Vector4 a, Vector4 b)
    {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z, a.w > b.w ? a.w : b.w};
    }

    friend constexpr Vector4 operator+(Vector4 a, Vector4 b)
    {
        return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
    }
    friend constexpr Vector4 operator-(Vector4 a, Vector4 b)
    {
        return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
    }
    friend constexpr Vector4 operator-(Vector4 v) { return {-v.x, -v.y, -v.z, -v.w}; }
    friend constexpr Vector4 operator*(Vector4 v, float d) { return {v.x * d, v.y * d, v.z * d, v.w * d}; }
    friend constexpr Vector4 operator*(float d, Vector4 v) { return {v.x * d, v.y * d, v.z * d, v.w * d}; }
    friend constexpr Vector4 operator/(Vector4 v, float d) { return {v.x / d, v.y / d, v.z / d, v.w / d}; }
    constexpr Vector4& operator+=(Vector4 o) { return *this = *this + o; }
    constexpr Vector4& operator-=(Vector4 o) { return *this = *this - o; }
    constexpr Vector4& operator*=(float d) { return *this = *this * d; }
    constexpr Vector4& operator/=(float d) { return *this = *this / d; }
    // The tolerance is a distance of about 1e-5, so equality is not transitive: x values 0, 6e-6
    // and 1.2e-5 match their neighbours, but the first and last differ.
    friend constexpr bool operator==(Vector4 a, Vector4 b)
    {
        return (a - b).sqrMagnitude() < 9.99999944e-11f;
    }
};

// Being inline, these definitions can sit in a header included by many sources and still name one
// object.
inline constexpr Vector4 Vector4::zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::one{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Vector4 Vector4::positiveInfinity{
    std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
    std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
inline constexpr Vector4 Vector4::negativeInfinity{
    -std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
    -std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};

}
