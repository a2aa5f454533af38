/*
 * Evaluates a path of cubic Bezier curves by normalised distance. Edits to the knots only mark the
 * cache stale, and the next query that needs it rebuilds a table of points and running lengths, K
 * steps per curve. A query turns t into a distance, finds the table step holding it, and from that
 * gets a curve and its parameter u for the Bezier formulas. The nearest point search goes the
 * other way, from a place on a curve back to t. Table positions are counted in steps: step g lies
 * on curve g / K.
 */
#include "engine/spline/Spline.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace engine
{

namespace
{

constexpr int K = Spline::kSamplesPerCurve;
constexpr int kRefineSteps = 40;
constexpr float kGolden = 0.618033988749895f;

// Projects p onto the segment a-b and returns the nearest point; s receives its fraction along the
// segment, 0 at a and 1 at b. A segment of no length gives s = 0, which avoids dividing by zero.
Vector3 ClosestOnSegment(const Vector3& a, const Vector3& b, const Vector3& p, float& s)
{
    const Vector3 ab = b - a;
    const float len2 = ab.sqrMagnitude();
    s = len2 > 0.0f ? Mathf::Clamp01(Vector3::Dot(p - a, ab) / len2) : 0.0f;
    return a + ab * s;
}

}

Spline::Spline(std::vector<BezierKnot> knots, bool closed) : _knots(std::move(knots)), _closed(closed) {}

// The reference points into the knot vector, so adding, inserting or removing knots can leave it
// dangling.
const BezierKnot& Spline::knot(int index) const
{
    ENGINE_ASSERT_MSG(index >= 0 && index < Count(), "Spline knot index out of range");
    return _knots[static_cast<std::size_t>(index)];
}

void Spline::SetKnot(int index, const BezierKnot& knot)
{
    ENGINE_ASSERT_MSG(index >= 0 && index < Count(), "Spline knot index out of range");
    _knots[static_cast<std::size_t>(index)] = knot;
    // The whole table goes, not just the two curves touching this knot: AutoSmooth neighbours
    // derive their tangents from its position, and every later running length shifts too.
    Invalidate();
}

void Spline::SetKnots(std::vector<BezierKnot> knots)
{
    _knots = std::move(knots);
    Invalidate();
}

void Spline::Add(const BezierKnot& knot)
{
    _knots.push_back(knot);
    Invalidate();
}

void Spline::Insert(int index, const BezierKnot& knot)
{
    // Count() itself is accepted here, unlike in the other index checks, and appends the knot.
    ENGINE_ASSERT_MSG(index >= 0 && index <= Count(), "Spline knot index out of range");
    _knots.insert(_knots.begin() + index, knot);
    Invalidate();
}

void Spline::RemoveAt(int index)
{
    ENGINE_ASSERT_MSG(index >= 0 && index < Count(), "Spline knot index out of range");
    _knots.erase(_knots.begin() + index);
    Invalidate();
}

void Spline::Clear()
{
    _knots.clear();
    Invalidate();
}

// Besides adding or removing the joining curve, this changes the AutoSmooth tangents of the first
// and last knots, which gain or lose a neighbour.
void Spline::SetClosed(bool value)
{
    _closed = value;
    Invalidate();
}

int Spline::curveCount() const
{
    // A single knot has no curve even when closed, while two knots on a closed spline give two,
    // out and back.
    if (Count() < 2)
        return 0;
    return _closed ? Count() : Count() - 1;
}

Vector3 Spline::TangentOut(int index) const
{
    const BezierKnot& k = _knots[static_cast<std::size_t>(index)];
    if (k.mode == KnotTangentMode::Manual)
        return k.tangentOut;
    const int n = Count();
    const bool hasPrev = _closed || index > 0;
    const bool hasNext = _closed || index < n - 1;
    // Adding n before the modulo keeps the index of knot 0's predecessor from going negative. On
    // an open spline the wrapped neighbour is read but not used, because hasPrev or hasNext is
    // false.
    const Vector3& prev = _knots[static_cast<std::size_t>((index + n - 1) % n)].position;
    const Vector3& next = _knots[static_cast<std::size_t>((index + 1) % n)].position;
    // The Catmull-Rom derivative is (next - prev) / 2 and a Bezier handle is a third of the
    // derivative, hence 6. Neighbours at x = 0 and x = 6 give a handle of 1. An open end has one
    // neighbour, so a third of the way to it is used.
    if (hasPrev && hasNext)
        return (next - prev) / 6.0f;
    if (hasNext)
        return (next - k.position) / 3.0f;
    if (hasPrev)
        return (k.position - prev) / 3.0f;
    return Vector3::zero;
}

Vector3 Spline::TangentIn(int index) const
{
    const BezierKnot& k = _knots[static_cast<std::size_t>(index)];
    // Mirroring the outgoing handle makes the path pass an AutoSmooth knot without a kink; Manual
    // knots may have one.
    return k.mode == KnotTangentMode::Manual ? k.tangentIn : -TangentOut(index);
}

void Spline::ControlPoints(int curve, Vector3& p0, Vector3& p1, Vector3& p2, Vector3& p3) const
{
    const int a = curve;
    // The modulo only takes effect on the last curve of a closed spline, which ends at knot 0.
    const int b = (curve + 1) % Count();
    p0 = _knots[static_cast<std::size_t>(a)].position;
    p3 = _knots[static_cast<std::size_t>(b)].position;
    p1 = p0 + TangentOut(a);
    p2 = p3 + TangentIn(b);
}

Vector3 Spline::CurvePosition(int curve, float u) const
{
    Vector3 p0, p1, p2, p3;
    ControlPoints(curve, p0, p1, p2, p3);
    const float v = 1.0f - u;
    return p0 * (v * v * v) + p1 * (3.0f * v * v * u) + p2 * (3.0f * v * u * u) + p3 * (u * u * u);
}

Vector3 Spline::CurveDerivative(int curve, float u) const
{
    Vector3 p0, p1, p2, p3;
    ControlPoints(curve, p0, p1, p2, p3);
    const float v = 1.0f - u;
    Vector3 d = (p1 - p0) * (3.0f * v * v) + (p2 - p1) * (6.0f * v * u) + (p3 - p2) * (3.0f * u * u);
    // From here on the result is good for its direction only, not its length. With p1 equal to p0
    // at u = 0 the formula gives zero, so p2 - p0 is used, and p3 - p0 if that vanishes as well.
    if (d.sqrMagnitude() < 1e-12f)
    {
        // A zero tangent at an end of the curve: the chord gives the direction there.
        d = (u < 0.5f ? (p2 - p0) : (p3 - p1));
        if (d.sqrMagnitude() < 1e-12f)
            d = p3 - p0;
    }
    return d;
}

void Spline::BuildCache() const
{
    if (_cacheValid)
        return;
    // Set before the early return below, so that the empty table of a spline without curves counts
    // as built too.
    _cacheValid = true;
    _samples.clear();
    _cumulative.clear();
    _length = 0.0f;
    const int curves = curveCount();
    if (curves == 0)
        return;
    _samples.reserve(static_cast<std::size_t>(curves * K + 1));
    _cumulative.reserve(static_cast<std::size_t>(curves * K + 1));
    double total = 0.0;
    for (int c = 0; c < curves; ++c)
    {
        // Later curves skip j = 0, which is the same point as the previous curve's j = K. Sample j
        // of curve c therefore sits at index c * K + j, and two curves give 129 samples rather
        // than 130.
        for (int j = (c == 0 ? 0 : 1); j <= K; ++j)
        {
            const Vector3 p = CurvePosition(c, static_cast<float>(j) / K);
            // Lengths are sums of straight chords, added up in double so that rounding does not
            // build up over many short steps. The sums never decrease, which the binary searches
            // in ToCurvePoint need.
            if (!_samples.empty())
                total += static_cast<double>(Vector3::Distance(_samples.back(), p));
            _samples.push_back(p);
            _cumulative.push_back(static_cast<float>(total));
        }
    }
    _length = static_cast<float>(total);
}

float Spline::GetLength() const
{
    BuildCache();
    return _length;
}

// The reference stays the same, but its content is rewritten by the first query after a change.
const std::vector<Vector3>& Spline::SamplePoints() const
{
    BuildCache();
    return _samples;
}

float Spline::NormaliseT(float t) const
{
    if (!std::isfinite(t))
        return 0.0f;
    // Exactly 1 is not wrapped, so the end of a closed spline stays on its last curve. A t of 1.25
    // becomes 0.25.
    if (_closed && (t < 0.0f || t > 1.0f))
        return Mathf::Repeat(t, 1.0f);
    return Mathf::Clamp01(t);
}

// Maps t to a curve and its u by arc length. Callers must make sure there is at least one curve.
Spline::CurvePoint Spline::ToCurvePoint(float t) const
{
    BuildCache();
    const int curves = curveCount();
    t = NormaliseT(t);
    float g = 0.0f; // position in table steps, 0..curves * K
    int segment = 0; // the table step holding it, which decides the curve
    if (_length <= 0.0f)
    {
        // With all knots in one place distance says nothing, so t is spread evenly over the table
        // steps.
        g = t * static_cast<float>(curves * K);
        segment = static_cast<int>(g);
    }
    else
    {
        const float d = t * _length;
        // Zero-length stretches (coincident knots) are stepped over: a distance inside the
        // path maps past them, the end maps to the end of the last stretch with length, so
        // the tangent there is the path's, not that of a curve without direction.
        auto it = d < _length ? std::upper_bound(_cumulative.begin(), _cumulative.end(), d)
                              : std::lower_bound(_cumulative.begin(), _cumulative.end(), _length);
        const int last = static_cast<int>(_cumulative.size()) - 1;
        // The search yields the sample after the wanted step, so one back is its start. With
        // lengths 0, 1, 1, 2 and d = 1 it finds index 3 and i = 2, past the empty stretch.
        int i = static_cast<int>(it - _cumulative.begin()) - 1;
        i = std::clamp(i, 0, last - 1);
        const float span =
            _cumulative[static_cast<std::size_t>(i + 1)] - _cumulative[static_cast<std::size_t>(i)];
        const float frac =
            span > 0.0f ? Mathf::Clamp01((d - _cumulative[static_cast<std::size_t>(i)]) / span) : 0.0f;
        g = static_cast<float>(i) + frac;
        segment = i;
    }
    // Taken from the segment, not from g: step 63 with frac 1 gives g = 64, which must read as
    // curve 0 at u = 1, not curve 1 at u = 0. The min covers t = 1 on a path of no length.
    const int curve = std::min(segment / K, curves - 1);
    return {curve, Mathf::Clamp01((g - static_cast<float>(curve * K)) / K)};
}

// Inverse of ToCurvePoint: interpolates the running length at the table position and divides by
// the total. Curve 1 at u = 0.5 is step 96.
float Spline::ToT(int curve, float u) const
{
    BuildCache();
    const float g = static_cast<float>(curve * K) + u * K;
    const int last = static_cast<int>(_cumulative.size()) - 1;
    if (_length <= 0.0f || last < 1)
        return last < 1 ? 0.0f : g / static_cast<float>(last);
    const int i = std::clamp(static_cast<int>(g), 0, last - 1);
    const float frac = Mathf::Clamp01(g - static_cast<float>(i));
    const float d =
        _cumulative[static_cast<std::size_t>(i)] +
        frac * (_cumulative[static_cast<std::size_t>(i + 1)] - _cumulative[static_cast<std::size_t>(i)]);
    return Mathf::Clamp01(d / _length);
}

Vector3 Spline::EvaluatePosition(float t) const
{
    if (Count() == 0)
        return Vector3::zero;
    if (curveCount() == 0)
        return _knots.front().position;
    const CurvePoint cp = ToCurvePoint(t);
    return CurvePosition(cp.curve, cp.u);
}

Vector3 Spline::EvaluateTangent(float t) const
{
    if (curveCount() == 0)
        return Vector3::zero;
    const CurvePoint cp = ToCurvePoint(t);
    const Vector3 d = CurveDerivative(cp.curve, cp.u);
    return d.sqrMagnitude() < 1e-12f ? Vector3::zero : d.normalized();
}

Vector3 Spline::EvaluateUpVector(float t) const
{
    if (Count() == 0)
        return Vector3::up;
    if (curveCount() == 0)
        return _knots.front().rotation * Vector3::up;
    const CurvePoint cp = ToCurvePoint(t);
    const Quaternion a = _knots[static_cast<std::size_t>(cp.curve)].rotation;
    const Quaternion b = _knots[static_cast<std::size_t>((cp.curve + 1) % Count())].rotation;
    // The knots' rotations are blended by the curve parameter u, not by distance. Subtracting the
    // part along the tangent then makes the result perpendicular to it.
    const Vector3 up = Quaternion::Slerp(a, b, cp.u) * Vector3::up;
    const Vector3 tangent = EvaluateTangent(t);
    const Vector3 perpendicular = up - tangent * Vector3::Dot(up, tangent);
    // Travelling straight up or down: any perpendicular will do; keep the knots' forward.
    if (perpendicular.sqrMagnitude() < 1e-8f)
        return (Quaternion::Slerp(a, b, cp.u) * Vector3::back);
    return perpendicular.normalized();
}

SplineSample Spline::Evaluate(float t) const
{
    return {NormaliseT(t), EvaluatePosition(t), EvaluateTangent(t), EvaluateUpVector(t)};
}

SplineNearest Spline::GetNearestPoint(const Vector3& point) const
{
    if (Count() == 0)
        return {0.0f, Vector3::zero, Vector3::Distance(point, Vector3::zero)};
    if (curveCount() == 0)
        return {0.0f, _knots.front().position, Vector3::Distance(point, _knots.front().position)};
    BuildCache();
    int best = 0;
    float bestS = 0.0f;
    float bestDist2 = Mathf::Infinity;
    for (std::size_t i = 0; i + 1 < _samples.size(); ++i)
    {
        float s = 0.0f;
        const float d2 = (ClosestOnSegment(_samples[i], _samples[i + 1], point, s) - point).sqrMagnitude();
        // The strict comparison keeps the earliest segment when several are equally near.
        if (d2 < bestDist2)
        {
            bestDist2 = d2;
            best = static_cast<int>(i);
            bestS = s;
        }
    }
    // Refine on the curve itself around the best table segment, in table steps.
    const float maxG = static_cast<float>(_samples.size() - 1);
    const int curves = curveCount();
    auto at = [&](float g) {
        const int curve = std::min(static_cast<int>(g / K), curves - 1);
        return CurvePoint{curve, Mathf::Clamp01((g - static_cast<float>(curve * K)) / K)};
    };
    auto dist2 = [&](float g) {
        const CurvePoint cp = at(g);
        return (CurvePosition(cp.curve, cp.u) - point).sqrMagnitude();
    };
    // The window reaches one step to either side of the best segment, since the curve's true
    // nearest point may lie just beyond the chord's ends. It is cut off at the ends of the table.
    float lo = std::max(static_cast<float>(best) - 1.0f, 0.0f);
    float hi = std::min(static_cast<float>(best) + 2.0f, maxG);
    float x1 = hi - kGolden * (hi - lo);
    float x2 = lo + kGolden * (hi - lo);
    float f1 = dist2(x1);
    float f2 = dist2(x2);
    // Golden-section search: each round drops the part of the window beyond the worse probe. The
    // ratio lets the surviving probe serve again, so a round costs one new evaluation.
    for (int i = 0; i < kRefineSteps; ++i)
    {
        if (f1 < f2)
        {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - kGolden * (hi - lo);
            f1 = dist2(x1);
        }
        else
        {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + kGolden * (hi - lo);
            f2 = dist2(x2);
        }
    }
    float g = 0.5f * (lo + hi);
    // Keep the table's answer if refinement found nothing better (a kink at a knot).
    const float coarse = static_cast<float>(best) + bestS;
    if (dist2(g) > dist2(coarse))
        g = coarse;
    const CurvePoint cp = at(g);
    const Vector3 position = CurvePosition(cp.curve, cp.u);
    return {ToT(cp.curve, cp.u), position, Vector3::Distance(point, position)};
}

// On a path of length 20, moving 4 from 0.9 gives 1.1, which becomes 0.1 when closed and 1 when
// open.
float Spline::Travel(float fromT, float distance) const
{
    const float length = GetLength();
    if (length <= 0.0f)
        return NormaliseT(fromT);
    const float t = fromT + distance / length;
    if (_closed)
        return Mathf::Repeat(t, 1.0f);
    return Mathf::Clamp01(t);
}

}
