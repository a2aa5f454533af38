/*
 * Measures a target point against a mesh one triangle at a time, writing a closest point and a
 * squared distance per triangle for the caller to search.
 */
#include "gameplay/physics/TriangleMath.h"

#include <algorithm>
#include <cstddef>
#include <limits>

#include "engine/math/ClosestPoints.h"

namespace snowsling
{

engine::Vector3 TriangleMath::ClosestPointOnTriangle(const engine::Vector3& p, const engine::Vector3& a,
                                                     const engine::Vector3& b, const engine::Vector3& c)
{
    return engine::ClosestPointOnTriangle(p, a, b, c);
}

void TriangleMath::ClosestPointJob::Execute(int i) const
{
    // Triangle 4, for instance, reads its vertex indices from entries 12, 13 and 14.
    const auto first = static_cast<std::size_t>(i) * 3;
    const auto vertexCount = static_cast<int>(vertices.size());
    const int ia = triangles[first];
    const int ib = triangles[first + 1];
    const int ic = triangles[first + 2];
    // Negative indices are caught here too, before the casts to an unsigned type below would turn
    // them into huge ones.
    if (std::min({ia, ib, ic}) < 0 || std::max({ia, ib, ic}) >= vertexCount)
    {
        closestPoints[static_cast<std::size_t>(i)] = targetPoint;
        distances[static_cast<std::size_t>(i)] = std::numeric_limits<float>::max();
        return;
    }
    const engine::Vector3 closest = ClosestPointOnTriangle(
        targetPoint, vertices[static_cast<std::size_t>(ia)], vertices[static_cast<std::size_t>(ib)],
        vertices[static_cast<std::size_t>(ic)]);
    closestPoints[static_cast<std::size_t>(i)] = closest;
    distances[static_cast<std::size_t>(i)] = (closest - targetPoint).sqrMagnitude();
}

// `count` must not exceed the triangles that the index and result spans hold, since Execute does
// not check `i`.
void TriangleMath::ClosestPointJob::Run(int count) const
{
    for (int i = 0; i < count; ++i)
        Execute(i);
}

}
