#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/spline/BezierKnot.h"

namespace engine
{

/// A point on a spline with its frame. `tangent` is the unit direction of travel (zero
/// where the curve has none); `up` is perpendicular to it.
struct SplineSample
{
    float t = 0.0f;
    Vector3 position;
    Vector3 tangent;
    Vector3 up = Vector3::up;
};

/// The point of a spline nearest to a query point.
struct SplineNearest
{
    /// Normalised distance along the spline, 0..1.
    float t = 0.0f;
    Vector3 position;
    /// From the query point to `position`.
    float distance = 0.0f;
};

/// A path of cubic Bezier curves through its knots, open or closed (the last knot joins the
/// first). Positions along it are given as t, the normalised distance from the first knot:
/// 0 at the start, 1 at the end, t * GetLength() units along the path (arc length, from a
/// table cached at the first query after a change). On an open spline t is clamped to
/// 0..1; on a closed one it wraps.
///
/// With no knot every query reads the origin; with one, that knot. Queries on a const
/// spline fill the cache, so a spline must not be queried from two threads at once.
class Spline
{
public:
    Spline() = default;
    explicit Spline(std::vector<BezierKnot> knots, bool closed = false);

    int Count() const { return static_cast<int>(_knots.size()); }
    const std::vector<BezierKnot>& knots() const { return _knots; }
    /// index must be 0..Count()-1.
    const BezierKnot& knot(int index) const;
    void SetKnot(int index, const BezierKnot& knot);
    void SetKnots(std::vector<BezierKnot> knots);
    void Add(const BezierKnot& knot);
    void Insert(int index, const BezierKnot& knot);
    void RemoveAt(int index);
    void Clear();

    bool closed() const { return _closed; }
    void SetClosed(bool value);
    /// Curves between knots: Count() - 1 when open, Count() when closed, 0 below 2 knots.
    int curveCount() const;

    float GetLength() const;
    Vector3 EvaluatePosition(float t) const;
    Vector3 EvaluateTangent(float t) const;
    Vector3 EvaluateUpVector(float t) const;
    SplineSample Evaluate(float t) const;

    /// Searches the whole spline (a coarse pass over the length table, then a refinement on
    /// the best curve).
    SplineNearest GetNearestPoint(const Vector3& point) const;
    /// The t reached by moving `distance` units (negative: backwards) from fromT: clamped to
    /// 0..1 on an open spline, wrapped into 0..1 on a closed one.
    float Travel(float fromT, float distance) const;

    /// Points sampled along the curves, in order, as the length table holds them (for
    /// world-space lengths and for drawing).
    const std::vector<Vector3>& SamplePoints() const;

    /// Samples per curve in the length table.
    static constexpr int kSamplesPerCurve = 64;

private:
    struct CurvePoint
    {
        int curve = 0;
        float u = 0.0f;
    };

    void Invalidate() { _cacheValid = false; }
    void BuildCache() const;
    /// The four control points of curve i.
    void ControlPoints(int curve, Vector3& p0, Vector3& p1, Vector3& p2, Vector3& p3) const;
    Vector3 TangentOut(int index) const;
    Vector3 TangentIn(int index) const;
    Vector3 CurvePosition(int curve, float u) const;
    Vector3 CurveDerivative(int curve, float u) const;
    float NormaliseT(float t) const;
    CurvePoint ToCurvePoint(float t) const;
    float ToT(int curve, float u) const;

    std::vector<BezierKnot> _knots;
    bool _closed = false;

    mutable bool _cacheValid = false;
    mutable std::vector<float> _cumulative; // arc length at each sample, curve by curve
    mutable std::vector<Vector3> _samples;
    mutable float _length = 0.0f;
};

}
