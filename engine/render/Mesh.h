#pragma once

#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine
{

/// Triangle mesh data: vertices, triangles (three vertex indices each, clockwise seen from
/// the front in our left-handed frame), normals and texture coordinates. A plain value that
/// colliders share through std::shared_ptr; a MeshCollider bakes it when assigned, so edit
/// the mesh first and assign it afterwards.
class Mesh
{
public:
    Mesh() = default;
    explicit Mesh(std::string name) : _name(std::move(name)) {}

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    const std::vector<Vector3>& vertices() const { return _vertices; }
    void SetVertices(std::vector<Vector3> vertices) { _vertices = std::move(vertices); }
    const std::vector<int>& triangles() const { return _triangles; }
    /// Indices must be below the vertex count; a count not divisible by 3 drops the rest.
    void SetTriangles(std::vector<int> triangles) { _triangles = std::move(triangles); }
    const std::vector<Vector3>& normals() const { return _normals; }
    void SetNormals(std::vector<Vector3> normals) { _normals = std::move(normals); }
    const std::vector<Vector2>& uv() const { return _uv; }
    void SetUV(std::vector<Vector2> uv) { _uv = std::move(uv); }

    int vertexCount() const { return static_cast<int>(_vertices.size()); }
    int triangleCount() const { return static_cast<int>(_triangles.size() / 3); }

    /// Local bounds as of the last RecalculateBounds.
    const Bounds& bounds() const { return _bounds; }
    void RecalculateBounds();
    /// Area-weighted vertex normals from the triangles.
    void RecalculateNormals();

    void Clear();

    /// A box of the given full size centred at the origin (24 vertices, 12 triangles).
    static Mesh Box(const Vector3& size);

private:
    std::string _name;
    std::vector<Vector3> _vertices;
    std::vector<int> _triangles;
    std::vector<Vector3> _normals;
    std::vector<Vector2> _uv;
    Bounds _bounds;
};

}
