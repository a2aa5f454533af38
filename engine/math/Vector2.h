/*
 * Defines two small value types, a float vector for positions and directions and an int vector for
 * grid cells and sizes. Simple arithmetic is constexpr and inline, and the rest is only declared
 * here. Compound assignments are built on the binary operators, so each formula exists once. An
 * int vector converts to a float one implicitly, while the way back goes through a named rounding
 * function because the caller has to choose how fractions are dropped.
 */
#pragma once

#include <limits>
#include <string>

namespace engine
{

/// A 2D vector of floats. Equality is approximate (squared distance below 1e-10).
struct Vector2
{
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float xValue, float yValue) : x(xValue), y(yValue) {}

    // Only declared here because the struct is still incomplete inside its own body; the constexpr
    // definitions follow after it.
    static const Vector2 zero;
    static const Vector2 one;
    static const Vector2 up;
    static const Vector2 down;
    static const Vector2 left;
    static const Vector2 right;
    static const Vector2 positiveInfinity;
    static const Vector2 negativeInfinity;

    /// index must be 0 or 1.
    float& operator[](int index);
    float operator[](int index) const;

    constexpr void Set(float newX, float newY)
    {
        x = newX;
        y = newY;
    }
    float magnitude() const;
    // Needs no root, so prefer it for comparing lengths, and compare it with a squared limit: a
    // range of 5 means 25.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    /// Unit vector in the same direction, or zero when the magnitude is <= 1e-5.
    Vector2 normalized() const;
    // Changes this vector in place, whereas normalized() leaves it alone and returns the result.
    void Normalize();
    // Multiplies in place; the static overload with two arguments returns a new vector instead.
    constexpr void Scale(Vector2 scale)
    {
        x *= scale.x;
        y *= scale.y;
    }
    /// "(x.xx, y.yy)", invariant culture.
    std::string ToString() const;

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b);
    static constexpr float SqrMagnitude(Vector2 v) { return v.sqrMagnitude(); }
    // t is clamped to 0..1, so the result never runs past a or b.
    static Vector2 Lerp(Vector2 a, Vector2 b, float t);
    // t outside 0..1 extrapolates: from 0 to 10 with t = 1.5 gives 15. At t = 1 rounding can leave
    // the result a hair away from b.
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t)
    {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
    /// Unsigned angle in degrees, 0 when either vector is (nearly) zero.
    static float Angle(Vector2 from, Vector2 to);
    /// Angle in degrees, positive when to lies counter-clockwise of from.
    static float SignedAngle(Vector2 from, Vector2 to);
    /// from rotated 90 degrees counter-clockwise.
    static constexpr Vector2 Perpendicular(Vector2 inDirection) { return {-inDirection.y, inDirection.x}; }
    static Vector2 Reflect(Vector2 inDirection, Vector2 inNormal);
    static Vector2 ClampMagnitude(Vector2 vector, float maxLength);
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // Works per component, so the result may equal neither input: (1, 5) and (3, 2) give (1, 2).
    // With Max this yields the corners of a bounding box.
    static constexpr Vector2 Min(Vector2 a, Vector2 b)
    {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
    }
    static constexpr Vector2 Max(Vector2 a, Vector2 b)
    {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
    }
    /// Critically damped spring towards target; see Mathf::SmoothDamp.
    static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);
    // The same damping with no speed limit; it passes infinity as maxSpeed.
    static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                              float deltaTime);

    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator-(Vector2 v) { return {-v.x, -v.y}; }
    /// Component-wise product.
    friend constexpr Vector2 operator*(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // Component-wise as well. A zero component in b is not checked and gives infinity or NaN under
    // IEEE rules.
    friend constexpr Vector2 operator/(Vector2 a, Vector2 b) { return {a.x / b.x, a.y / b.y}; }
    friend constexpr Vector2 operator*(Vector2 v, float d) { return {v.x * d, v.y * d}; }
    friend constexpr Vector2 operator*(float d, Vector2 v) { return {v.x * d, v.y * d}; }
    friend constexpr Vector2 operator/(Vector2 v, float d) { return {v.x / d, v.y / d}; }
    // Operands are taken by value, so v += v is well defined.
    constexpr Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    constexpr Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    constexpr Vector2& operator*=(float d) { return *this = *this * d; }
    constexpr Vector2& operator/=(float d) { return *this = *this / d; }
    friend constexpr bool operator==(Vector2 a, Vector2 b)
    {
        // Squaring avoids a root: the limit corresponds to a distance of about 1e-5. Such equality
        // is not transitive, so do not use it for hashing or ordering. Infinite components
        // subtract to NaN, which makes the comparison false; test those components directly.
        return (a - b).sqrMagnitude() < 9.99999944e-11f;
    }
};

// Being inline constexpr, these can sit in a header included by many sources and still be a single
// object usable in constant expressions.
inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};
inline constexpr Vector2 Vector2::positiveInfinity{std::numeric_limits<float>::infinity(),
                                                   std::numeric_limits<float>::infinity()};
inline constexpr Vector2 Vector2::negativeInfinity{-std::numeric_limits<float>::infinity(),
                                                   -std::numeric_limits<float>::infinity()};

/// A 2D vector of ints, for grid positions and pixel sizes. Equality is exact.
struct Vector2Int
{
    int x = 0;
    int y = 0;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(int xValue, int yValue) : x(xValue), y(yValue) {}

    static const Vector2Int zero;
    static const Vector2Int one;
    static const Vector2Int up;
    static const Vector2Int down;
    static const Vector2Int left;
    static const Vector2Int right;

    /// index must be 0 or 1.
    int& operator[](int index);
    int operator[](int index) const;

    constexpr void Set(int newX, int newY)
    {
        x = newX;
        y = newY;
    }
    float magnitude() const;
    // Computed in int, so the sum of squares must stay within int range; magnitude() and Distance
    // depend on this too.
    constexpr int sqrMagnitude() const { return x * x + y * y; }
    std::string ToString() const;

    // Implicit, so grid positions can be passed where a Vector2 is expected. Values beyond 2^24
    // may lose their lowest bits in a float.
    constexpr operator Vector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }

    static float Distance(Vector2Int a, Vector2Int b);
    // Component-wise like the float version, so two opposite corners can be put in order with Min
    // and Max.
    static constexpr Vector2Int Min(Vector2Int a, Vector2Int b)
    {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
    }
    static constexpr Vector2Int Max(Vector2Int a, Vector2Int b)
    {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
    }
    static constexpr Vector2Int Scale(Vector2Int a, Vector2Int b) { return {a.x * b.x, a.y * b.y}; }
    /// Rounding is half to even, like Mathf::RoundToInt.
    static Vector2Int RoundToInt(Vector2 v);
    // Rounds down on both sides of zero, which keeps grid cells equally wide: 0.5 maps to 0 and
    // -0.5 to -1.
    static Vector2Int FloorToInt(Vector2 v);
    static Vector2Int CeilToInt(Vector2 v);

    friend constexpr Vector2Int operator+(Vector2Int a, Vector2Int b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2Int operator-(Vector2Int a, Vector2Int b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2Int operator-(Vector2Int v) { return {-v.x, -v.y}; }
    friend constexpr Vector2Int operator*(Vector2Int a, Vector2Int b) { return {a.x * b.x, a.y * b.y}; }
    // d is an int, and a float argument is converted to one first, so multiplying by 0.5f would
    // multiply by 0. Convert to Vector2 before scaling by a fraction.
    friend constexpr Vector2Int operator*(Vector2Int v, int d) { return {v.x * d, v.y * d}; }
    friend constexpr Vector2Int operator*(int d, Vector2Int v) { return {v.x * d, v.y * d}; }
    constexpr Vector2Int& operator+=(Vector2Int o) { return *this = *this + o; }
    constexpr Vector2Int& operator-=(Vector2Int o) { return *this = *this - o; }
    constexpr Vector2Int& operator*=(int d) { return *this = *this * d; }
    // The defaulted comparison checks x and y exactly, and C++20 derives != from it.
    friend constexpr bool operator==(Vector2Int a, Vector2Int b) = default;
};

inline constexpr Vector2Int Vector2Int::zero{0, 0};
inline constexpr Vector2Int Vector2Int::one{1, 1};
inline constexpr Vector2Int Vector2Int::up{0, 1};
inline constexpr Vector2Int Vector2Int::down{0, -1};
inline constexpr Vector2Int Vector2Int::left{-1, 0};
inline constexpr Vector2Int Vector2Int::right{1, 0};

}
