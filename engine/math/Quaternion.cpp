/*
 * Builds, converts and blends rotations held as four floats, with angles in degrees at the
 * interface and half-angles in radians inside. Most results pass through the static Normalize,
 * which also turns a zero-length input into identity, so degenerate input ends as a usable
 * rotation rather than a division by zero. LookRotation builds a basis and hands it to FromBasis,
 * or falls back to FromToRotation when no basis exists. Slerp and Lerp clamp t and forward to
 * their unclamped forms, and RotateTowards turns a degree limit into such a t.
 */
#include "engine/math/Quaternion.h"

#include "engine/math/VectorAlgorithms.h"

#include "engine/math/Mathf.h"

#include <cassert>
#include <cmath>

namespace engine
{

namespace
{

// Quaternion of the orthonormal basis whose columns are right, up and forward.
Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f)
{
    float m00 = r.x, m10 = r.y, m20 = r.z;
    float m01 = u.x, m11 = u.y, m21 = u.z;
    float m02 = f.x, m12 = f.y, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Divide by the largest of the four candidates for accuracy.
    if (trace > 0.0f)
    {
        // Here s is 4w, so the off-diagonal differences divide down to x, y and z. The identity
        // basis has trace 3, giving s = 4 and w = 1.
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    }
    else if (m00 > m11 && m00 > m22)
    {
        // Here s is 4x. A half-turn about x has diagonal (1, -1, -1) and trace -1, so s = 4, x = 1
        // and w = 0; dividing by 4w would fail there.
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    }
    else if (m11 > m22)
    {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    }
    else
    {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Quaternion::Normalize(q);
}

float WrapDegrees(double degrees)
{
    double wrapped = std::fmod(degrees, 360.0);
    // fmod keeps the sign of its input, so -90 stays -90 and becomes 270 here.
    if (wrapped < 0.0)
        wrapped += 360.0;
    auto result = static_cast<float>(wrapped);
    // A tiny negative angle such as -1e-9 wraps to just under 360 and rounds up to 360 as a float;
    // returning 0 keeps the range half open.
    return result >= 360.0f ? 0.0f : result;
}

}

float& Quaternion::operator[](int index)
{
    return detail::XyzwComponent(*this, index);
}

float Quaternion::operator[](int index) const
{
    // The cast lets both overloads share one helper; the component is returned by value, so a
    // const quaternion cannot be written through it.
    return detail::XyzwComponent(const_cast<Quaternion&>(*this), index);
}

Vector3 Quaternion::eulerAngles() const
{
    Quaternion q = Normalize(*this);
    double qx = q.x, qy = q.y, qz = q.z, qw = q.w;
    // Entries of the rotation matrix R = Ry * Rx * Rz that the angles come from.
    double m12 = 2.0 * (qy * qz - qw * qx);
    double sinX = -m12;
    double ax, ay, az;
    // The limit is about 89.92 degrees of x. Below it asin stays in its domain and both atan2
    // calls have usable arguments.
    if (std::fabs(sinX) >= 0.999999)
    {
        // Gimbal lock: y and z turn about the same axis, so put it all in y.
        double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
        double m01 = 2.0 * (qx * qy - qw * qz);
        ax = sinX > 0.0 ? 90.0 : -90.0;
        // With x at 90 only y - z can be recovered, and with x at -90 only y + z. Euler(90, 30,
        // 10) therefore comes back as (90, 20, 0), which is the same rotation.
        ay = std::atan2(sinX > 0.0 ? m01 : -m01, m00) * (180.0 / 3.14159265358979323846);
        az = 0.0;
    }
    else
    {
        double m02 = 2.0 * (qx * qz + qw * qy);
        double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
        double m10 = 2.0 * (qx * qy + qw * qz);
        double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
        constexpr double kToDegrees = 180.0 / 3.14159265358979323846;
        ax = std::asin(sinX) * kToDegrees;
        ay = std::atan2(m02, m22) * kToDegrees;
        az = std::atan2(m10, m11) * kToDegrees;
    }
    return {WrapDegrees(ax), WrapDegrees(ay), WrapDegrees(az)};
}

void Quaternion::SetEulerAngles(Vector3 euler)
{
    *this = Euler(euler);
}

Quaternion Quaternion::normalized() const
{
    return Normalize(*this);
}

void Quaternion::Normalize()
{
    *this = Normalize(*this);
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const
{
    Quaternion q = Normalize(*this);
    // Rounding can leave w slightly outside -1..1, where acos returns NaN. A negative w gives an
    // angle above 180: w = -0.5 yields 240.
    float cosHalf = Mathf::Clamp(q.w, -1.0f, 1.0f);
    angle = 2.0f * std::acos(cosHalf) * Mathf::Rad2Deg;
    float sinHalf = std::sqrt(1.0f - cosHalf * cosHalf);
    // Near 0 or 360 degrees the vector part is too short to carry a direction, so a fixed axis is
    // used and the angle is left as computed.
    if (sinHalf < 1e-6f)
        axis = Vector3::right;
    else
        axis = Vector3::Normalize(Vector3{q.x, q.y, q.z} / sinHalf);
}

std::string Quaternion::ToString() const
{
    return detail::FormatTuple({x, y, z, w}, 5);
}

Quaternion Quaternion::Euler(float x, float y, float z)
{
    float hx = x * Mathf::Deg2Rad * 0.5f;
    float hy = y * Mathf::Deg2Rad * 0.5f;
    float hz = z * Mathf::Deg2Rad * 0.5f;
    Quaternion aboutY{0.0f, std::sin(hy), 0.0f, std::cos(hy)};
    Quaternion aboutX{std::sin(hx), 0.0f, 0.0f, std::cos(hx)};
    Quaternion aboutZ{0.0f, 0.0f, std::sin(hz), std::cos(hz)};
    // The rightmost factor acts first, so reordering these changes the meaning of the angles and
    // breaks the round trip with eulerAngles.
    return aboutY * aboutX * aboutZ;
}

Quaternion Quaternion::Euler(Vector3 euler)
{
    return Euler(euler.x, euler.y, euler.z);
}

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis)
{
    Vector3 unit = Vector3::Normalize(axis);
    if (unit == Vector3::zero)
        return identity;
    float half = angle * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards)
{
    Vector3 f = Vector3::Normalize(forward);
    if (f == Vector3::zero)
        return identity;
    // With both inputs at unit length, r has the sine of the angle between them as its length, so
    // the parallel test below does not depend on how long the arguments were.
    Vector3 r = Vector3::Cross(Vector3::Normalize(upwards), f);
    // Also taken for a zero upwards, since the cross product is then zero too. Roll about f is
    // whatever FromToRotation gives.
    if (r.sqrMagnitude() < 1e-12f)
        return FromToRotation(Vector3::forward, f);
    r = Vector3::Normalize(r);
    // f and r are perpendicular unit vectors, so u already has unit length.
    Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(Vector3 fromDirection, Vector3 toDirection)
{
    float normProduct = std::sqrt(fromDirection.sqrMagnitude() * toDirection.sqrMagnitude());
    if (normProduct < 1e-15f)
        return identity;
    // Dividing by both lengths makes this the cosine for input of any length.
    float cosAngle = Vector3::Dot(fromDirection, toDirection) / normProduct;
    if (cosAngle >= 1.0f - 1e-6f)
        return identity;
    // For opposite vectors the cross product and 1 + cosAngle both vanish, leaving nothing to
    // normalise. With w = 0 the result is a 180 degree turn.
    if (cosAngle <= -1.0f + 1e-6f)
    {
        Vector3 axis = detail::AnyPerpendicular(Vector3::Normalize(fromDirection));
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    // Half-way construction: (from x to, |from||to| + from.to) is twice the
    // half-angle rotation, exact after normalising.
    Vector3 c = Vector3::Cross(fromDirection, toDirection) / normProduct;
    // For right to up, c is (0, 0, 1) and w is 1, which normalises to (0, 0, 0.707, 0.707), a 90
    // degree turn about z.
    return Normalize(Quaternion{c.x, c.y, c.z, 1.0f + cosAngle});
}

Quaternion Quaternion::Inverse(Quaternion rotation)
{
    float sqrNorm = Dot(rotation, rotation);
    if (sqrNorm <= 0.0f)
        return identity;
    // Dividing the conjugate by the squared length inverts non-unit input as well: (0, 0, 0, 2)
    // gives w = 2 / 4 = 0.5.
    float k = 1.0f / sqrNorm;
    return {-rotation.x * k, -rotation.y * k, -rotation.z * k, rotation.w * k};
}

float Quaternion::Angle(Quaternion a, Quaternion b)
{
    // The absolute value makes q and -q count as the same rotation, so the result lies in 0..180.
    // Both inputs must be unit length.
    float dot = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
    // Differences below roughly 0.16 degrees are reported as exactly 0, which RotateTowards relies
    // on for its equality test.
    return dot > 1.0f - 1e-6f ? 0.0f : std::acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t)
{
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t)
{
    float dot = Dot(a, b);
    // b and -b are the same rotation; flipping to the one nearer a keeps the blend on the shorter
    // arc.
    if (dot < 0.0f)
    {
        b = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    // sinTheta approaches zero for close rotations and would spoil the weights, while a straight
    // blend is nearly identical there.
    if (dot > 0.9995f)
        return LerpUnclamped(a, b, t);
    float theta = std::acos(Mathf::Min(dot, 1.0f));
    float sinTheta = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / sinTheta;
    float wb = std::sin(t * theta) / sinTheta;
    return Normalize(
        Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t)
{
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t)
{
    if (Dot(a, b) < 0.0f)
        b = {-b.x, -b.y, -b.z, -b.w};
    return Normalize(Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                                a.w + (b.w - a.w) * t});
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta)
{
    float angle = Angle(from, to);
    if (angle == 0.0f)
        return to;
    // With 90 degrees to go and a limit of 30, t is 1/3. The upper bound of 1 prevents overshoot,
    // and a negative limit gives a negative t that extrapolates away.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::Normalize(Quaternion q)
{
    float mag = std::sqrt(Dot(q, q));
    if (mag < Mathf::Epsilon)
        return identity;
    return {q.x / mag, q.y / mag, q.z / mag, q.w / mag};
}

}
