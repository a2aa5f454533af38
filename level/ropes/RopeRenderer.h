#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine
{
class Mesh;
class MeshFilter;
class Transform;
}

namespace snowsling
{

struct RopeData;

/// Builds a rope's tube mesh along a rational quadratic Bezier curve through the two ends with
/// the sag point as the middle control point. With L line points and R radial divisions the
/// mesh has L + R (L + 3) + 5 vertices (L + 1 rings of R + 1, the last repeating the first for
/// the texture seam, and two caps of a centre and R + 1 rim vertices) and R (6 L + 6) indices.
///
/// The buffers are reused from one build to the next and reallocated only when those sizes
/// change (the mesh is then cleared first). The mesh copies them when they are applied, as a
/// GPU upload would.
class RopeRenderer
{
public:
    static constexpr const char* kMeshName = "OptimizedRopeMesh";

    static int VertexCount(int linePoints, int radialDivisions);
    static int IndexCount(int linePoints, int radialDivisions);

    /// Gives `meshFilter` the rope's mesh, made (named kMeshName, marked dynamic) if missing.
    void SetupMesh(engine::MeshFilter& meshFilter);
    /// Builds the tube from world points `start`, `mid` (the sag point) and `end`, writes it
    /// into the mesh in the space of `worldToLocal` and moves `midPointTransform` (may be null)
    /// to the curve point at MidPointPosition. Makes the mesh when Dispose released it.
    void GenerateAndApplyMesh(const engine::Matrix4x4& worldToLocal, const RopeData& data,
                              engine::Transform* midPointTransform, const engine::Vector3& start,
                              const engine::Vector3& mid, const engine::Vector3& end);
    /// Empties the mesh (when there is one); the buffers stay.
    void ClearMesh();
    /// Releases the buffers and the mesh; the next build makes them again.
    void Dispose();

    /// The mesh, or null before SetupMesh or after Dispose.
    const std::shared_ptr<engine::Mesh>& mesh() const { return _mesh; }
    const std::vector<engine::Vector3>& vertices() const { return _vertices; }
    const std::vector<engine::Vector2>& uvs() const { return _uvs; }
    const std::vector<int>& triangles() const { return _triangles; }
    /// The curve point at MidPointPosition from the last build, in world space.
    const engine::Vector3& midPointOutput() const { return _midPointOutput; }

private:
    /// The tube's vertices, texture coordinates and indices into the buffers. Kept as one
    /// plain call: the build is a few hundred vertices, far below what would pay for a worker
    /// thread and the hand-over back to the game thread.
    void GenerateRopeMeshJob(const engine::Matrix4x4& worldToLocal, const RopeData& data,
                             const engine::Vector3& p0, const engine::Vector3& p1, const engine::Vector3& p2);
    void EnsureBuffers(int linePoints, int radialDivisions);

    std::shared_ptr<engine::Mesh> _mesh;
    engine::Ref<engine::MeshFilter> _meshFilter;
    std::vector<engine::Vector3> _vertices;
    std::vector<engine::Vector2> _uvs;
    std::vector<int> _triangles;
    /// The curve's samples and their running arc length, reused as the buffers are.
    std::vector<engine::Vector3> _samples;
    std::vector<float> _arcLength;
    engine::Vector3 _midPointOutput;
};

}
