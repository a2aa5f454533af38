#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine
{

enum class KnotTangentMode
{
    /// tangentIn and tangentOut are used as given.
    Manual,
    /// Both tangents follow from the neighbouring knots (a Catmull-Rom path through the
    /// knots); the stored tangents are ignored.
    AutoSmooth
};

/// A control point of a spline. Tangents are offsets from the knot's position, in the
/// spline's space: the curve leaves the knot towards position + tangentOut and arrives from
/// position + tangentIn. The rotation only orients the up vector along the path.
struct BezierKnot
{
    Vector3 position;
    Vector3 tangentIn;
    Vector3 tangentOut;
    Quaternion rotation = Quaternion::identity;
    KnotTangentMode mode = KnotTangentMode::Manual;

    BezierKnot() = default;
    explicit BezierKnot(const Vector3& positionValue) : position(positionValue) {}
    BezierKnot(const Vector3& positionValue, const Vector3& tangentInValue, const Vector3& tangentOutValue,
               const Quaternion& rotationValue = Quaternion::identity)
        : position(positionValue), tangentIn(tangentInValue), tangentOut(tangentOutValue),
          rotation(rotationValue)
    {
    }
};

}
