/*
 * Stores and edits triangle mesh data: one index buffer cut into submesh ranges, per-vertex arrays
 * and eight texture coordinate channels. Submesh edits rely on the ranges being consecutive and
 * covering the whole buffer, and they leave them that way. Bad channel or submesh numbers are
 * logged by two shared checks, after which the caller gets an empty result or no change. Bounds
 * and normals are derived data: they change when recalculated, set or cleared, not when vertices
 * or triangles are replaced.
 */
#include "engine/render/Mesh.h"

#include <array>

#include "engine/core/Debug.h"
#include "engine/core/text/Format.h"

namespace engine
{

namespace
{
// GetUVs returns a reference, so a bad channel needs an empty list that outlives the call.
const std::vector<Vector4> kNoUvs;
}

bool Mesh::ValidChannel(int channel) const
{
    if (channel >= 0 && channel < kUvChannelCount)
        return true;
    // The 0..7 in the text is written out by hand and has to follow kUvChannelCount.
    Debug::LogError(Format("Mesh {0}: texture coordinate channel {1} is outside 0..7", _name, channel));
    return false;
}

void Mesh::SetUVs(int channel, const std::vector<Vector2>& uvs)
{
    if (!ValidChannel(channel))
        return;
    UvChannel& c = _uvs[static_cast<std::size_t>(channel)];
    c.values.clear();
    c.values.reserve(uvs.size());
    // Channels hold four components whatever was given, so (0.5, 1) is stored as (0.5, 1, 0, 0);
    // the dimension remembers that two were meant.
    for (const Vector2& v : uvs)
        c.values.emplace_back(v.x, v.y, 0.0f, 0.0f);
    c.dimension = uvs.empty() ? 0 : 2;
}

void Mesh::SetUVs(int channel, const std::vector<Vector3>& uvs)
{
    if (!ValidChannel(channel))
        return;
    UvChannel& c = _uvs[static_cast<std::size_t>(channel)];
    c.values.clear();
    c.values.reserve(uvs.size());
    for (const Vector3& v : uvs)
        c.values.emplace_back(v.x, v.y, v.z, 0.0f);
    c.dimension = uvs.empty() ? 0 : 3;
}

void Mesh::SetUVs(int channel, std::vector<Vector4> uvs)
{
    if (!ValidChannel(channel))
        return;
    UvChannel& c = _uvs[static_cast<std::size_t>(channel)];
    // Read the size before the move below empties the argument.
    c.dimension = uvs.empty() ? 0 : 4;
    c.values = std::move(uvs);
}

// The reference points into the mesh's own storage, so a later SetUVs on the channel or a Clear
// changes what it shows.
const std::vector<Vector4>& Mesh::GetUVs(int channel) const
{
    if (!ValidChannel(channel))
        return kNoUvs;
    return _uvs[static_cast<std::size_t>(channel)].values;
}

// Cuts the stored values to x and y whatever dimension was set, so a channel filled with four
// components loses z and w here.
std::vector<Vector2> Mesh::GetUVs2(int channel) const
{
    std::vector<Vector2> out;
    for (const Vector4& v : GetUVs(channel))
        out.emplace_back(v.x, v.y);
    return out;
}

std::vector<Vector3> Mesh::GetUVs3(int channel) const
{
    std::vector<Vector3> out;
    for (const Vector4& v : GetUVs(channel))
        out.emplace_back(v.x, v.y, v.z);
    return out;
}

int Mesh::GetUVDimension(int channel) const
{
    if (!ValidChannel(channel))
        return 0;
    return _uvs[static_cast<std::size_t>(channel)].dimension;
}

bool Mesh::ValidSubMesh(int subMesh, std::string_view action) const
{
    if (subMesh >= 0 && subMesh < subMeshCount())
        return true;
    Debug::LogError(
        Format("Mesh {0}.{1}: submesh {2} is outside 0..{3}", _name, action, subMesh, subMeshCount() - 1));
    return false;
}

void Mesh::SetTriangles(std::vector<int> triangles)
{
    _triangles = std::move(triangles);
    // The size is taken from the member, since the argument has already been moved from. The list
    // is kept as given, including one or two indices beyond the last whole triangle.
    _subMeshes.assign(1, SubMeshDescriptor{0, static_cast<int>(_triangles.size())});
}

void Mesh::SetSubMeshCount(int count)
{
    if (count < 0)
    {
        Debug::LogError(Format("Mesh {0}.SetSubMeshCount: count {1} is negative", _name, count));
        return;
    }
    const int end = static_cast<int>(_triangles.size());
    if (count < subMeshCount())
    {
        // Ranges are consecutive, so the end of the last one kept is the new buffer length: with
        // {0,6}, {6,3}, {9,12} cut to two, 6 + 3 = 9 indices stay. Zero submeshes have no last
        // range and empty the buffer.
        _subMeshes.resize(static_cast<std::size_t>(count));
        _triangles.resize(static_cast<std::size_t>(
            count == 0 ? 0 : _subMeshes.back().indexStart + _subMeshes.back().indexCount));
        return;
    }
    // New ranges start at the end of the buffer with no indices, which keeps the ranges in order;
    // an equal count changes nothing.
    _subMeshes.resize(static_cast<std::size_t>(count), SubMeshDescriptor{end, 0});
}

SubMeshDescriptor Mesh::GetSubMesh(int index) const
{
    if (!ValidSubMesh(index, "GetSubMesh"))
        return {};
    return _subMeshes[static_cast<std::size_t>(index)];
}

std::vector<int> Mesh::GetTriangles(int subMesh) const
{
    if (!ValidSubMesh(subMesh, "GetTriangles"))
        return {};
    const SubMeshDescriptor& range = _subMeshes[static_cast<std::size_t>(subMesh)];
    const auto first = _triangles.begin() + range.indexStart;
    return {first, first + range.indexCount};
}

void Mesh::SetTriangles(std::vector<int> triangles, int subMesh)
{
    if (!ValidSubMesh(subMesh, "SetTriangles"))
        return;
    if (triangles.size() % 3 != 0)
    {
        Debug::LogError(
            Format("Mesh {0}.SetTriangles: submesh {1} got {2} indices, not whole triangles; the last {3} "
                   "are dropped",
                   _name, subMesh, triangles.size(), triangles.size() % 3));
        // Integer division rounds down: 8 indices become 8 / 3 * 3 = 6.
        triangles.resize(triangles.size() / 3 * 3);
    }
    SubMeshDescriptor& range = _subMeshes[static_cast<std::size_t>(subMesh)];
    const auto first = _triangles.begin() + range.indexStart;
    _triangles.erase(first, first + range.indexCount);
    // The erase invalidated the earlier iterator, so the position is worked out again from the
    // start index.
    _triangles.insert(_triangles.begin() + range.indexStart, triangles.begin(), triangles.end());
    // Needs the old count, so it comes before the count is overwritten. With {0,6}, {6,3}, {9,12},
    // giving submesh 1 six indices shifts by 3 and the last range starts at 12.
    const int shift = static_cast<int>(triangles.size()) - range.indexCount;
    range.indexCount = static_cast<int>(triangles.size());
    for (std::size_t i = static_cast<std::size_t>(subMesh) + 1; i < _subMeshes.size(); ++i)
        _subMeshes[i].indexStart += shift;
}

void Mesh::RecalculateBounds()
{
    if (_vertices.empty())
    {
        _bounds = Bounds();
        return;
    }
    // Starts from a real vertex rather than zero, so a mesh away from the origin does not get the
    // origin included in its box.
    Vector3 lo = _vertices.front();
    Vector3 hi = lo;
    for (const Vector3& v : _vertices)
    {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    _bounds.SetMinMax(lo, hi);
}

void Mesh::RecalculateNormals()
{
    _normals.assign(_vertices.size(), Vector3::zero);
    // Leaves out trailing indices that form no whole triangle, which the whole-buffer SetTriangles
    // may have stored.
    const std::size_t count = _triangles.size() / 3 * 3;
    for (std::size_t i = 0; i < count; i += 3)
    {
        // A negative index turns into a huge unsigned value, so the single upper check below
        // rejects it too and the triangle is skipped.
        const auto a = static_cast<std::size_t>(_triangles[i]);
        const auto b = static_cast<std::size_t>(_triangles[i + 1]);
        const auto c = static_cast<std::size_t>(_triangles[i + 2]);
        if (a >= _vertices.size() || b >= _vertices.size() || c >= _vertices.size())
            continue;
        // Clockwise seen from the front, in a left-handed frame: this cross points out.
        const Vector3 n = Vector3::Cross(_vertices[b] - _vertices[a], _vertices[c] - _vertices[a]);
        // The cross product is twice as long as the triangle's area, so summing it unnormalised
        // gives large triangles more weight. Only vertices shared by index are smoothed together.
        _normals[a] += n;
        _normals[b] += n;
        _normals[c] += n;
    }
    for (Vector3& n : _normals)
        n = n.normalized();
}

void Mesh::Clear()
{
    _vertices.clear();
    _triangles.clear();
    _normals.clear();
    _tangents.clear();
    _colors.clear();
    _subMeshes.assign(1, SubMeshDescriptor{});
    for (UvChannel& c : _uvs)
        c = UvChannel();
    _bounds = Bounds();
}

Mesh Mesh::Box(const Vector3& size)
{
    const Vector3 h = size * 0.5f;
    // Each face: outward normal and two in-plane axes u, v with Cross(u, v) == normal.
    struct Face
    {
        Vector3 n, u, v;
    };
    const std::array<Face, 6> faces{{{Vector3::right, Vector3::up, Vector3::forward},
                                     {Vector3::left, Vector3::forward, Vector3::up},
                                     {Vector3::up, Vector3::forward, Vector3::right},
                                     {Vector3::down, Vector3::right, Vector3::forward},
                                     {Vector3::forward, Vector3::right, Vector3::up},
                                     {Vector3::back, Vector3::up, Vector3::right}}};
    Mesh mesh("Box");
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<int> triangles;
    for (const Face& f : faces)
    {
        // Each face gets four vertices of its own, because corners shared between faces would need
        // three different normals.
        const int base = static_cast<int>(vertices.size());
        const std::array<Vector2, 4> corners{{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};
        for (const Vector2& c : corners)
        {
            // Corners lie at -1 or 1 on each axis before scaling by the half size. For size (2, 4,
            // 6), the first corner of the right face is (1, -1, -1) and becomes (1, -2, -3).
            vertices.push_back(Vector3::Scale(f.n + f.u * c.x + f.v * c.y, h));
            normals.push_back(f.n);
            uv.emplace_back((c.x + 1) * 0.5f, (c.y + 1) * 0.5f);
        }
        // Corners run counter-clockwise about n in math terms, which reads clockwise from the
        // front in our left-handed frame; the cross product of the first two edges is n.
        triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    mesh.SetVertices(std::move(vertices));
    mesh.SetNormals(std::move(normals));
    mesh.SetUV(uv);
    mesh.SetTriangles(std::move(triangles));
    // Reads the stored vertices, so it has to follow SetVertices.
    mesh.RecalculateBounds();
    return mesh;
}

}
