#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace engine
{

/// The point of triangle abc nearest to p, by the Voronoi-region tests of Ericson's
/// Real-Time Collision Detection (5.1.5), in its order: vertex a, vertex b, edge ab, vertex c,
/// edge ac, edge bc, interior. Degenerate triangles give a point on them.
inline Vector3 ClosestPointOnTriangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c)
{
    const Vector3 ab = b - a;
    const Vector3 ac = c - a;
    const Vector3 ap = p - a;
    const float d1 = Vector3::Dot(ab, ap);
    const float d2 = Vector3::Dot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f)
        return a;

    const Vector3 bp = p - b;
    const float d3 = Vector3::Dot(ab, bp);
    const float d4 = Vector3::Dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3)
        return b;

    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f)
        return a + ab * (d1 / (d1 - d3));

    const Vector3 cp = p - c;
    const float d5 = Vector3::Dot(ab, cp);
    const float d6 = Vector3::Dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6)
        return c;

    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f)
        return a + ac * (d2 / (d2 - d6));

    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));

    const float sum = va + vb + vc;
    if (sum == 0.0f) // collinear vertices: every region test above failed by rounding
        return a;
    const float v = vb / sum;
    const float w = vc / sum;
    return a + ab * v + ac * w;
}

/// The point of segment ab nearest to p.
inline Vector3 ClosestPointOnSegment(const Vector3& p, const Vector3& a, const Vector3& b)
{
    const Vector3 ab = b - a;
    const float lengthSq = ab.sqrMagnitude();
    if (lengthSq <= 0.0f)
        return a;
    const float t = Mathf::Clamp01(Vector3::Dot(p - a, ab) / lengthSq);
    return a + ab * t;
}

}
