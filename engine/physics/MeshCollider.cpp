/*
 * Turns a mesh and a scale into the points and triangles of a collision shape, and asks for a
 * rebuild when the mesh or the convex flag changes.
 */
#include "engine/physics/MeshCollider.h"

#include <vector>

#include "engine/core/Debug.h"

namespace engine
{

void MeshCollider::SetSharedMesh(std::shared_ptr<Mesh> mesh)
{
    _mesh = std::move(mesh);
    RebuildShape();
}

void MeshCollider::SetConvex(bool value)
{
    if (_convex == value)
        return;
    _convex = value;
    RebuildShape();
}

ShapeDescription MeshCollider::DescribeShape(const Vector3& lossyScale) const
{
    ShapeDescription description;
    if (!_mesh || _mesh->vertices().empty())
        return description;
    const auto& vertices = _mesh->vertices();
    description.points.reserve(vertices.size());
    if (_convex)
    {
        for (const Vector3& v : vertices)
            description.points.push_back(Vector3::Scale(v, lossyScale));
        description.kind = ShapeKind::ConvexHull;
        return description;
    }
    const auto& triangles = _mesh->triangles();
    // Integer division drops an incomplete last triangle: 7 indices give a count of 2, so 6 are
    // checked and copied.
    const std::size_t count = triangles.size() / 3;
    if (count == 0)
        return description;
    for (std::size_t i = 0; i < count * 3; ++i)
    {
        // The indices are checked before any point is added, so a bad one returns a description
        // still without points or triangles.
        if (triangles[i] < 0 || triangles[i] >= static_cast<int>(vertices.size()))
        {
            Debug::LogError("MeshCollider: the mesh has a triangle index outside its vertices");
            return description;
        }
    }
    // The scale is baked into the points; the indices stay valid because vertex order is kept.
    for (const Vector3& v : vertices)
        description.points.push_back(Vector3::Scale(v, lossyScale));
    description.triangles.assign(triangles.begin(),
                                 triangles.begin() + static_cast<std::ptrdiff_t>(count * 3));
    description.kind = ShapeKind::TriangleMesh;
    return description;
}

}
