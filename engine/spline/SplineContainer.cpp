/*
 * Answers world-space queries by passing them to a spline kept in local space and converting the
 * result with the object's transform. Each query first looks its spline up through Find, which
 * logs a bad index and returns null, and then falls back to a neutral value. Normalised t needs no
 * conversion; points, directions and distances do.
 */
#include "engine/spline/SplineContainer.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/core/text/Format.h"

namespace engine
{

Spline& SplineContainer::spline()
{
    if (_splines.empty())
        _splines.emplace_back();
    return _splines.front();
}

// The reference points into the vector, so adding another spline can leave it dangling.
Spline& SplineContainer::AddSpline(Spline spline)
{
    _splines.push_back(std::move(spline));
    return _splines.back();
}

// The pointer is meant for immediate use, as changing the list can invalidate it.
const Spline* SplineContainer::Find(int splineIndex) const
{
    if (splineIndex >= 0 && splineIndex < splineCount())
        return &_splines[static_cast<std::size_t>(splineIndex)];
    Debug::LogError(Format("SplineContainer {0}: no spline at index {1} (it holds {2})", name(), splineIndex,
                           splineCount()));
    return nullptr;
}

float SplineContainer::Scale() const
{
    // One axis stands for all three, and the absolute value keeps lengths positive under a
    // mirroring scale.
    return std::fabs(transform().lossyScale().x);
}

Vector3 SplineContainer::EvaluatePosition(float t, int splineIndex) const
{
    const Spline* s = Find(splineIndex);
    return s == nullptr ? Vector3::zero : transform().TransformPoint(s->EvaluatePosition(t));
}

Vector3 SplineContainer::EvaluateTangent(float t, int splineIndex) const
{
    const Spline* s = Find(splineIndex);
    return s == nullptr ? Vector3::zero : transform().TransformDirection(s->EvaluateTangent(t));
}

Vector3 SplineContainer::EvaluateUpVector(float t, int splineIndex) const
{
    const Spline* s = Find(splineIndex);
    return s == nullptr ? Vector3::up : transform().TransformDirection(s->EvaluateUpVector(t));
}

SplineSample SplineContainer::Evaluate(float t, int splineIndex) const
{
    const Spline* s = Find(splineIndex);
    if (s == nullptr)
        return {};
    SplineSample sample = s->Evaluate(t);
    const Transform& tr = transform();
    sample.position = tr.TransformPoint(sample.position);
    sample.tangent = tr.TransformDirection(sample.tangent);
    sample.up = tr.TransformDirection(sample.up);
    return sample;
}

float SplineContainer::CalculateLength(int splineIndex) const
{
    const Spline* s = Find(splineIndex);
    return s == nullptr ? 0.0f : s->GetLength() * Scale();
}

SplineNearest SplineContainer::GetNearestPoint(const Vector3& worldPoint, int splineIndex) const
{
    const Spline* s = Find(splineIndex);
    if (s == nullptr)
        return {};
    const Transform& tr = transform();
    SplineNearest nearest = s->GetNearestPoint(tr.InverseTransformPoint(worldPoint));
    nearest.position = tr.TransformPoint(nearest.position);
    // Measured again between world points, because the spline's own distance is in local units: at
    // scale 2 a local distance of 3 is 6 here.
    nearest.distance = Vector3::Distance(worldPoint, nearest.position);
    return nearest;
}

float SplineContainer::Travel(float fromT, float distance, int splineIndex) const
{
    const Spline* s = Find(splineIndex);
    if (s == nullptr)
        return fromT;
    const float scale = Scale();
    // World units become local ones: at scale 2, travelling 10 moves 5 along the spline. A zero
    // scale would divide by zero, so the follower then stays where it is.
    return s->Travel(fromT, scale > 0.0f ? distance / scale : 0.0f);
}

}
