#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine
{

enum class IndexFormat
{
    UInt16,
    UInt32
};

/// One range of a mesh's index buffer, drawn with its own material slot of a renderer.
struct SubMeshDescriptor
{
    int indexStart = 0;
    int indexCount = 0;
};

/// Triangle mesh data: vertices, triangles (three vertex indices each, clockwise seen from
/// the front in our left-handed frame), normals, tangents, colours and texture coordinates.
/// A plain value shared through std::shared_ptr (mesh filters, renderers, colliders); a
/// MeshCollider bakes it when assigned, so edit the mesh first and assign it afterwards.
///
/// Per-vertex arrays are stored as given: nothing checks that their lengths match the vertex
/// count, as a renderer would only when drawing.
///
/// Submeshes split the one index buffer into consecutive ranges, in order, that together
/// cover it: submesh i is drawn with material slot i of the renderer. A new or cleared mesh
/// has one empty submesh; setting every triangle at once makes it one submesh again.
class Mesh
{
public:
    static constexpr int kUvChannelCount = 8;

    Mesh() = default;
    explicit Mesh(std::string name) : _name(std::move(name)) {}

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    const std::vector<Vector3>& vertices() const { return _vertices; }
    void SetVertices(std::vector<Vector3> vertices) { _vertices = std::move(vertices); }
    /// Every submesh's triangles, submesh 0 first.
    const std::vector<int>& triangles() const { return _triangles; }
    /// Indices must be below the vertex count; a count not divisible by 3 drops the rest.
    /// Leaves one submesh holding them all.
    void SetTriangles(std::vector<int> triangles);

    int subMeshCount() const { return static_cast<int>(_subMeshes.size()); }
    /// Adds empty submeshes at the end, or drops the last ones with their triangles. A
    /// negative count is logged and ignored.
    void SetSubMeshCount(int count);
    /// The range of a submesh; an index outside 0..subMeshCount-1 is logged and reads empty.
    SubMeshDescriptor GetSubMesh(int index) const;
    /// The triangles of one submesh; empty (and logged) for a bad index.
    std::vector<int> GetTriangles(int subMesh) const;
    /// Replaces one submesh's triangles; the ranges after it move along. A count not
    /// divisible by 3 is cut to whole triangles and logged; a bad index is logged and ignored.
    void SetTriangles(std::vector<int> triangles, int subMesh);
    const std::vector<Vector3>& normals() const { return _normals; }
    void SetNormals(std::vector<Vector3> normals) { _normals = std::move(normals); }
    /// xyz the tangent direction, w the binormal sign.
    const std::vector<Vector4>& tangents() const { return _tangents; }
    void SetTangents(std::vector<Vector4> tangents) { _tangents = std::move(tangents); }
    const std::vector<Color>& colors() const { return _colors; }
    void SetColors(std::vector<Color> colors) { _colors = std::move(colors); }

    /// Texture coordinates of channel 0 (uv) and channel 1 (uv2), as 2-component values.
    std::vector<Vector2> uv() const { return GetUVs2(0); }
    void SetUV(const std::vector<Vector2>& uv) { SetUVs(0, uv); }
    std::vector<Vector2> uv2() const { return GetUVs2(1); }
    void SetUV2(const std::vector<Vector2>& uv) { SetUVs(1, uv); }

    /// Texture coordinates of any channel 0..7 with 2, 3 or 4 components; unused components
    /// read 0. An out-of-range channel is logged and ignored.
    void SetUVs(int channel, const std::vector<Vector2>& uvs);
    void SetUVs(int channel, const std::vector<Vector3>& uvs);
    void SetUVs(int channel, std::vector<Vector4> uvs);
    std::vector<Vector2> GetUVs2(int channel) const;
    std::vector<Vector3> GetUVs3(int channel) const;
    const std::vector<Vector4>& GetUVs(int channel) const;
    /// Components last set on the channel: 0 when empty, else 2, 3 or 4.
    int GetUVDimension(int channel) const;

    int vertexCount() const { return static_cast<int>(_vertices.size()); }
    int triangleCount() const { return static_cast<int>(_triangles.size() / 3); }

    /// 16-bit indices limit a mesh to 65,535 vertices for a renderer; recorded only.
    IndexFormat indexFormat() const { return _indexFormat; }
    void SetIndexFormat(IndexFormat format) { _indexFormat = format; }

    /// Local bounds as of the last RecalculateBounds or SetBounds.
    const Bounds& bounds() const { return _bounds; }
    void SetBounds(const Bounds& bounds) { _bounds = bounds; }
    void RecalculateBounds();
    /// Area-weighted vertex normals from the triangles.
    void RecalculateNormals();

    /// A hint that the mesh is rewritten often; recorded for a renderer.
    void MarkDynamic() { _dynamic = true; }
    bool isDynamic() const { return _dynamic; }
    /// Whether the data stays readable after an upload; the arrays stay in memory either way.
    bool isReadable() const { return _readable; }
    void UploadMeshData(bool markNoLongerReadable) { _readable = _readable && !markNoLongerReadable; }

    /// Empties every array and the bounds and leaves one empty submesh; name, flags and
    /// index format stay.
    void Clear();

    /// A box of the given full size centred at the origin (24 vertices, 12 triangles).
    static Mesh Box(const Vector3& size);

private:
    struct UvChannel
    {
        int dimension = 0;
        std::vector<Vector4> values;
    };

    bool ValidChannel(int channel) const;
    bool ValidSubMesh(int subMesh, std::string_view action) const;

    std::string _name;
    std::vector<Vector3> _vertices;
    std::vector<int> _triangles;
    std::vector<SubMeshDescriptor> _subMeshes{SubMeshDescriptor{}};
    std::vector<Vector3> _normals;
    std::vector<Vector4> _tangents;
    std::vector<Color> _colors;
    std::array<UvChannel, kUvChannelCount> _uvs;
    Bounds _bounds;
    IndexFormat _indexFormat = IndexFormat::UInt16;
    bool _dynamic = false;
    bool _readable = true;
};

}
