#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/spline/Spline.h"

namespace engine
{

/// Holds one or more splines in its object's local space, and answers queries in world
/// space. World distances assume a uniform scale on the transform: lengths and travel
/// distances scale by it. A spline index outside the list is logged and reads as the
/// origin (or zero).
class SplineContainer final : public Component
{
public:
    std::vector<Spline>& splines() { return _splines; }
    const std::vector<Spline>& splines() const { return _splines; }
    /// The first spline, made when there is none.
    Spline& spline();
    Spline& AddSpline(Spline spline = Spline());
    int splineCount() const { return static_cast<int>(_splines.size()); }

    Vector3 EvaluatePosition(float t, int splineIndex = 0) const;
    /// Unit direction of travel in world space.
    Vector3 EvaluateTangent(float t, int splineIndex = 0) const;
    Vector3 EvaluateUpVector(float t, int splineIndex = 0) const;
    SplineSample Evaluate(float t, int splineIndex = 0) const;

    /// World length.
    float CalculateLength(int splineIndex = 0) const;
    /// `position` and `distance` in world space.
    SplineNearest GetNearestPoint(const Vector3& worldPoint, int splineIndex = 0) const;
    /// `distance` in world units.
    float Travel(float fromT, float distance, int splineIndex = 0) const;

private:
    const Spline* Find(int splineIndex) const;
    float Scale() const;

    std::vector<Spline> _splines;
};

}
