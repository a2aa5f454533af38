#pragma once

#include <span>

#include "engine/math/Vector3.h"

namespace snowsling
{

/// Closest points on triangles, for the ride's searches over mesh colliders.
class TriangleMath
{
public:
    /// The point of triangle abc nearest to p: Ericson's Voronoi-region tests (Real-Time
    /// Collision Detection, 5.1.5) in his order: vertex a, vertex b, edge ab, vertex c, edge ac,
    /// edge bc, interior. A degenerate triangle gives a point on it.
    static engine::Vector3 ClosestPointOnTriangle(const engine::Vector3& p, const engine::Vector3& a,
                                                  const engine::Vector3& b, const engine::Vector3& c);

    /// The closest point of every triangle of a mesh to one target point. The caller owns the
    /// arrays: `closestPoints` and `distances` hold one entry per triangle
    /// (triangles.size() / 3), `triangles` three indices into `vertices` per triangle.
    struct ClosestPointJob
    {
        /// World-space positions.
        std::span<const engine::Vector3> vertices;
        std::span<const int> triangles;
        engine::Vector3 targetPoint;
        std::span<engine::Vector3> closestPoints;
        /// Squared distances to targetPoint.
        std::span<float> distances;

        /// Triangle i: its closest point and that point's squared distance. An index past the
        /// vertices gives the target itself at the largest float, so it never wins a search.
        void Execute(int i) const;

        /// Runs Execute for triangles [0, count) and returns when all are done. It runs as one
        /// loop on the calling thread, not as parallel batches: a search covers a few hundred
        /// triangles, below what handing batches to workers pays for, and every index writes only
        /// its own entries, so a parallel run could replace the loop without changing a result.
        void Run(int count) const;
    };
};

}
