/*
 * Implements the 3D vector operations that need roots, trigonometry or shared helpers. Spherical
 * blending and limited rotation split a vector into direction and length, treat the two
 * separately, and let TurnTowards do the turning on unit vectors. Projection feeds OrthoNormalize,
 * which repairs a set of axes in place. Vectors too short to have a direction take a fallback path
 * before any division by their length.
 */
#include "engine/math/Vector3.h"

#include "engine/math/VectorAlgorithms.h"

#include "engine/math/Mathf.h"

#include <cassert>
#include <cmath>

namespace engine
{

namespace
{

// Turns unit vector from by stepRadians in the plane it shares with unit vector
// to (towards to for a positive step). For parallel or opposite vectors the
// plane is arbitrary.
Vector3 TurnTowards(Vector3 from, Vector3 to, float stepRadians)
{
    // Removing the part of to that lies along from leaves only the sideways direction. For (1, 0,
    // 0) and (0.6, 0.8, 0) this is (0, 0.8, 0), scaled to (0, 1, 0) below.
    Vector3 perpendicular = to - from * Vector3::Dot(from, to);
    if (perpendicular.sqrMagnitude() < 1e-12f)
        perpendicular = detail::AnyPerpendicular(from);
    else
        perpendicular = perpendicular / perpendicular.magnitude();
    // from and perpendicular are orthogonal unit vectors, so the result stays on the unit circle
    // of their plane for any step.
    return from * std::cos(stepRadians) + perpendicular * std::sin(stepRadians);
}

float UnitAngleRadians(Vector3 a, Vector3 b)
{
    // Both arguments must be unit length. The clamp absorbs rounding that would make acos return
    // NaN.
    return std::acos(Mathf::Clamp(Vector3::Dot(a, b), -1.0f, 1.0f));
}

}

float& Vector3::operator[](int index)
{
    assert(index >= 0 && index < 3);
    return index == 0 ? x : (index == 1 ? y : z);
}

float Vector3::operator[](int index) const
{
    assert(index >= 0 && index < 3);
    return index == 0 ? x : (index == 1 ? y : z);
}

float Vector3::magnitude() const
{
    return std::sqrt(sqrMagnitude());
}

Vector3 Vector3::normalized() const
{
    return Normalize(*this);
}

void Vector3::Normalize()
{
    *this = Normalize(*this);
}

std::string Vector3::ToString() const
{
    return detail::FormatTuple({x, y, z}, 2);
}

float Vector3::Distance(Vector3 a, Vector3 b)
{
    return (a - b).magnitude();
}

Vector3 Vector3::Normalize(Vector3 v)
{
    return detail::NormalizeOrZero(v);
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t)
{
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t)
{
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::SlerpUnclamped(Vector3 a, Vector3 b, float t)
{
    float magA = a.magnitude();
    float magB = b.magnitude();
    // A near-zero vector has no direction to turn from or to, so blend in a straight line.
    if (magA < 1e-5f || magB < 1e-5f)
        return LerpUnclamped(a, b, t);
    Vector3 dirA = a / magA;
    Vector3 dirB = b / magB;
    float angle = UnitAngleRadians(dirA, dirB);
    // Direction and length are interpolated apart: halfway from (2, 0, 0) to (0, 4, 0) points at
    // 45 degrees and has length 3.
    return TurnTowards(dirA, dirB, angle * t) * Mathf::LerpUnclamped(magA, magB, t);
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta)
{
    return detail::MoveTowardsVector(current, target, maxDistanceDelta);
}

Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta,
                               float maxMagnitudeDelta)
{
    float magCurrent = current.magnitude();
    float magTarget = target.magnitude();
    // Without a direction on one side only the distance limit applies; the angle limit is ignored.
    if (magCurrent < 1e-5f || magTarget < 1e-5f)
        return MoveTowards(current, target, maxMagnitudeDelta);
    Vector3 dirCurrent = current / magCurrent;
    Vector3 dirTarget = target / magTarget;
    float newMagnitude = Mathf::MoveTowards(magCurrent, magTarget, maxMagnitudeDelta);
    float angle = UnitAngleRadians(dirCurrent, dirTarget);
    // Within reach, the target direction is used directly, so repeated calls settle on it without
    // rounding drift or overshoot.
    if (angle <= maxRadiansDelta)
        return dirTarget * newMagnitude;
    // A negative delta turns away, but never past the opposite direction.
    float step = Mathf::Max(maxRadiansDelta, angle - Mathf::PI);
    // With 90 degrees (1.571) between the vectors and a delta of -2, the step is held at -1.571,
    // which lands exactly opposite the target.
    return TurnTowards(dirCurrent, dirTarget, step) * newMagnitude;
}

Vector3 Vector3::Project(Vector3 vector, Vector3 onNormal)
{
    float sqrMag = onNormal.sqrMagnitude();
    if (sqrMag < 1e-15f)
        return zero;
    // Dividing by the squared length means onNormal need not be normalised: (3, 4, 0) onto (2, 0,
    // 0) is 6 / 4 = 1.5 times it, or (3, 0, 0).
    return onNormal * (Dot(vector, onNormal) / sqrMag);
}

Vector3 Vector3::ProjectOnPlane(Vector3 vector, Vector3 planeNormal)
{
    float sqrMag = planeNormal.sqrMagnitude();
    // A zero normal defines no plane, so nothing is removed, whereas Project returns zero in the
    // same case.
    if (sqrMag < 1e-15f)
        return vector;
    return vector - planeNormal * (Dot(vector, planeNormal) / sqrMag);
}

float Vector3::Angle(Vector3 from, Vector3 to)
{
    float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f)
        return 0.0f;
    float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis)
{
    // Positive when the cross product points to the same side as axis: right to up about forward
    // is +90, and swapping the two gives -90.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::ClampMagnitude(Vector3 vector, float maxLength)
{
    return detail::ClampMagnitudeVector(vector, maxLength);
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime)
{
    return detail::SmoothDampVector(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float deltaTime)
{
    return SmoothDamp(current, target, currentVelocity, smoothTime, Mathf::Infinity, deltaTime);
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent)
{
    // normal goes first because it is the reference: it keeps its direction, and tangent is bent
    // to fit it.
    normal = Normalize(normal);
    if (normal == zero)
        normal = forward;
    tangent = Normalize(ProjectOnPlane(tangent, normal));
    // Reached when tangent was zero or parallel to normal; a perpendicular is picked so the pair
    // is still usable.
    if (tangent == zero)
        tangent = detail::AnyPerpendicular(normal);
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent, Vector3& binormal)
{
    OrthoNormalize(normal, tangent);
    binormal = ProjectOnPlane(binormal, normal);
    // normal and tangent are already perpendicular here, so removing the tangent part does not
    // bring back any of normal. The input's side is kept, so a left-handed set stays left-handed.
    binormal = Normalize(ProjectOnPlane(binormal, tangent));
    // binormal lay in the plane of the other two, so it is rebuilt from them; both have unit
    // length, and so does their cross product.
    if (binormal == zero)
        binormal = Cross(normal, tangent);
}

int& Vector3Int::operator[](int index)
{
    assert(index >= 0 && index < 3);
    return index == 0 ? x : (index == 1 ? y : z);
}

int Vector3Int::operator[](int index) const
{
    assert(index >= 0 && index < 3);
    return index == 0 ? x : (index == 1 ? y : z);
}

float Vector3Int::magnitude() const
{
    return std::sqrt(static_cast<float>(sqrMagnitude()));
}

std::string Vector3Int::ToString() const
{
    return detail::FormatTuple({x, y, z});
}

float Vector3Int::Distance(Vector3Int a, Vector3Int b)
{
    return (a - b).magnitude();
}

Vector3Int Vector3Int::RoundToInt(Vector3 v)
{
    return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y), Mathf::RoundToInt(v.z)};
}

Vector3Int Vector3Int::FloorToInt(Vector3 v)
{
    // Floors each axis, so (-0.5, 0.5, 2.9) becomes (-1, 0, 2).
    return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y), Mathf::FloorToInt(v.z)};
}

Vector3Int Vector3Int::CeilToInt(Vector3 v)
{
    return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y), Mathf::CeilToInt(v.z)};
}

}
