#include "engine/physics/MeshCollider.h"

#include <vector>

#include "engine/core/Debug.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace engine
{

namespace
{

constexpr float kHullMargin = 0.005f;

/// The scaled triangles a BVH mesh shape reads from.
struct TriangleStorage final : ColliderShapeStorage
{
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    btTriangleIndexVertexArray array;
};

}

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

ColliderShape MeshCollider::CreateShape(const Vector3& lossyScale) const
{
    ColliderShape result;
    if (!_mesh || _mesh->vertices().empty())
        return result;
    const auto& vertices = _mesh->vertices();
    if (_convex)
    {
        auto hull = std::make_unique<btConvexHullShape>();
        for (const Vector3& v : vertices)
            hull->addPoint(detail::ToBt(Vector3::Scale(v, lossyScale)), false);
        // Bullet puts the margin outside the hull; keep it thin so the surface stays put.
        hull->setMargin(kHullMargin);
        hull->recalcLocalAabb();
        result.shape = std::move(hull);
        return result;
    }
    const auto& triangles = _mesh->triangles();
    const int count = static_cast<int>(triangles.size() / 3);
    if (count == 0)
        return result;
    for (int i = 0; i < count * 3; ++i)
    {
        if (triangles[static_cast<std::size_t>(i)] < 0 || triangles[static_cast<std::size_t>(i)] >= static_cast<int>(vertices.size()))
        {
            Debug::LogError("MeshCollider: the mesh has a triangle index outside its vertices");
            return result;
        }
    }
    auto storage = std::make_unique<TriangleStorage>();
    storage->vertices.reserve(vertices.size() * 3);
    for (const Vector3& v : vertices)
    {
        const Vector3 p = Vector3::Scale(v, lossyScale);
        storage->vertices.insert(storage->vertices.end(), {p.x, p.y, p.z});
    }
    storage->indices.assign(triangles.begin(), triangles.begin() + count * 3);
    btIndexedMesh part;
    part.m_numTriangles = count;
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(storage->indices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(storage->vertices.data());
    part.m_vertexStride = 3 * sizeof(btScalar);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    storage->array.addIndexedMesh(part, PHY_INTEGER);
    result.shape = std::make_unique<btBvhTriangleMeshShape>(&storage->array, true);
    result.storage = std::move(storage);
    return result;
}

}
