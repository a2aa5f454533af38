/*
 * Turns a rope's two ends and sag point into a closed tube mesh. GenerateAndApplyMesh makes the
 * mesh if needed, sizes the buffers, fills them and hands them over; the sizing must come first,
 * because the fill writes by index and relies on VertexCount and IndexCount matching what it
 * emits. Sampling, rings, side triangles and caps share running vertex and index counters, so
 * their order fixes the layout.
 */
#include "level/ropes/RopeRenderer.h"

#include <cmath>
#include <numbers>

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "level/ropes/RopeData.h"

namespace snowsling
{

namespace
{

constexpr float kMinDirectionSqr = 0.00001f;

// Neighbouring samples closer than about 0.003 give no dependable direction, as when the ends and
// the sag point coincide; forward stands in for it.
engine::Vector3 SafeDirection(const engine::Vector3& d)
{
    return d.sqrMagnitude() < kMinDirectionSqr ? engine::Vector3(0.0f, 0.0f, 1.0f) : d.normalized();
}

engine::Vector3 Bezier(const engine::Vector3& p0, const engine::Vector3& p1, const engine::Vector3& p2,
                       float w, float t)
{
    // Dividing by the sum of the weights keeps the point a weighted average. At t 0.5 a weight of
    // 1 gives the middle point a share of 0.5, and a weight of 3 gives it 1.5 / 2 = 0.75, pulling
    // the curve closer.
    const float a = (1.0f - t) * (1.0f - t);
    const float b = 2.0f * w * t * (1.0f - t);
    const float c = t * t;
    return (p0 * a + p1 * b + p2 * c) / (a + b + c);
}

}

int RopeRenderer::VertexCount(int linePoints, int radialDivisions)
{
    // With L 15 and R 8: 16 rings of 9 plus two caps of 10 make 164.
    return linePoints + radialDivisions * (linePoints + 3) + 5;
}

int RopeRenderer::IndexCount(int linePoints, int radialDivisions)
{
    // Six indices for each side quad and three for each cap wedge: L 15 and R 8 give 720 + 48 =
    // 768.
    return radialDivisions * (6 * linePoints + 6);
}

void RopeRenderer::SetupMesh(engine::MeshFilter& meshFilter)
{
    _meshFilter = engine::Ref<engine::MeshFilter>(&meshFilter);
    if (!_mesh)
    {
        _mesh = std::make_shared<engine::Mesh>(kMeshName);
        _mesh->MarkDynamic();
    }
    meshFilter.SetMesh(_mesh);
}

void RopeRenderer::EnsureBuffers(int linePoints, int radialDivisions)
{
    // The curve's samples follow L alone: two topologies can share the mesh's sizes (L 1, R 2
    // and L 3, R 1 both make 14 vertices and 24 indices) while needing a different sample count.
    const auto sampleCount = static_cast<std::size_t>(linePoints) + 1;
    if (_samples.size() != sampleCount)
    {
        _samples.assign(sampleCount, engine::Vector3::zero);
        _arcLength.assign(sampleCount, 0.0f);
    }
    const auto vertexCount = static_cast<std::size_t>(VertexCount(linePoints, radialDivisions));
    const auto indexCount = static_cast<std::size_t>(IndexCount(linePoints, radialDivisions));
    // A build overwrites every element, so buffers of the right size need no resetting.
    if (_vertices.size() == vertexCount && _triangles.size() == indexCount)
        return;
    _vertices.assign(vertexCount, engine::Vector3::zero);
    _uvs.assign(vertexCount, engine::Vector2::zero);
    _triangles.assign(indexCount, 0);
    // The old triangles may name vertices the new buffers no longer have.
    if (_mesh)
        _mesh->Clear();
}

void RopeRenderer::GenerateAndApplyMesh(const engine::Matrix4x4& worldToLocal, const RopeData& data,
                                        engine::Transform* midPointTransform, const engine::Vector3& start,
                                        const engine::Vector3& mid, const engine::Vector3& end)
{
    // The build divides by both counts and reads the sample before the last, so each must be at
    // least 1; otherwise the mesh stays as it was.
    if (data.LinePoints < 1 || data.RadialDivisions < 1)
        return;
    if (!_mesh)
    {
        // After Dispose the filter must be given the new mesh too, or it would have nothing to
        // draw. With no filter the mesh is still built, just not attached.
        if (engine::MeshFilter* filter = _meshFilter.TryGet())
            SetupMesh(*filter);
        else
        {
            _mesh = std::make_shared<engine::Mesh>(kMeshName);
            _mesh->MarkDynamic();
        }
    }
    EnsureBuffers(data.LinePoints, data.RadialDivisions);
    GenerateRopeMeshJob(worldToLocal, data, start, mid, end);

    _mesh->SetVertices(_vertices);
    _mesh->SetUV(_uvs);
    _mesh->SetTriangles(_triangles);
    // Normals and bounds derive from the geometry, so they follow the new vertices and triangles.
    _mesh->RecalculateNormals();
    _mesh->RecalculateBounds();
    if (midPointTransform != nullptr)
        midPointTransform->SetPosition(_midPointOutput);
}

void RopeRenderer::GenerateRopeMeshJob(const engine::Matrix4x4& worldToLocal, const RopeData& data,
                                       const engine::Vector3& p0, const engine::Vector3& p1,
                                       const engine::Vector3& p2)
{
    const int L = data.LinePoints;
    const int R = data.RadialDivisions;
    const float w = data.MidPointWeight;
    const float radius = data.Width;
    const float tiling = data.TilingPerMeter;

    for (int i = 0; i <= L; ++i)
    {
        _samples[i] = Bezier(p0, p1, p2, w, static_cast<float>(i) / static_cast<float>(L));
        _arcLength[i] =
            i == 0 ? 0.0f : _arcLength[i - 1] + engine::Vector3::Distance(_samples[i - 1], _samples[i]);
    }
    // MidPointPosition is used as the curve parameter, not as a share of the arc length. At weight
    // 1 and position 0.5, a sag point 4 below level ends puts this point 2 below them.
    _midPointOutput = Bezier(p0, p1, p2, w, data.MidPointPosition);

    const float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(R);
    auto ringVertex = [&](const engine::Vector3& centre, const engine::Quaternion& rotation, int k) {
        const float theta = step * static_cast<float>(k);
        const engine::Vector3 offset(radius * std::cos(theta), radius * std::sin(theta), 0.0f);
        return worldToLocal.MultiplyPoint3x4(centre + rotation * offset);
    };

    int v = 0;
    for (int j = 0; j <= L; ++j)
    {
        // The last ring has no following sample, so it takes the direction of the segment before
        // it.
        const engine::Vector3 tangent = j < L ? _samples[j + 1] - _samples[j] : _samples[j] - _samples[j - 1];
        const engine::Quaternion rotation =
            engine::Quaternion::LookRotation(SafeDirection(tangent), engine::Vector3::up);
        for (int k = 0; k <= R; ++k, ++v)
        {
            _vertices[v] = ringVertex(_samples[j], rotation, k);
            // V follows the arc length, so unevenly spaced samples do not stretch the texture: 3
            // units along at tiling 2 gives 6.
            _uvs[v] = engine::Vector2(static_cast<float>(k) / static_cast<float>(R), _arcLength[j] * tiling);
        }
    }

    int t = 0;
    for (int j = 0; j < L; ++j)
    {
        for (int k = 1; k <= R; ++k)
        {
            // Vertex k of ring j; adding R + 1 reaches the same vertex on the next ring. With R 8,
            // j 1 and k 1 this is 10, and the quad is 9, 10, 18 and 10, 19, 18.
            const int a = j * (R + 1) + k;
            _triangles[t++] = a - 1;
            _triangles[t++] = a;
            _triangles[t++] = a + R;
            _triangles[t++] = a;
            _triangles[t++] = a + R + 1;
            _triangles[t++] = a + R;
        }
    }

    // Caps have their own rim vertices because their texture coordinates map a disc, not the
    // tube's side. Both caps are passed a direction running from start to end, so the start cap
    // reverses its winding to face outward.
    auto cap = [&](const engine::Vector3& centre, const engine::Vector3& facing, float s, bool atStart) {
        const engine::Quaternion rotation =
            engine::Quaternion::LookRotation(SafeDirection(facing), engine::Vector3::up);
        const int c = v;
        _vertices[v] = worldToLocal.MultiplyPoint3x4(centre);
        _uvs[v++] = engine::Vector2(0.5f, tiling * s);
        for (int k = 0; k <= R; ++k, ++v)
        {
            const float theta = step * static_cast<float>(k);
            _vertices[v] = ringVertex(centre, rotation, k);
            _uvs[v] = engine::Vector2((std::cos(theta) + 1.0f) / 2.0f, (std::sin(theta) + 1.0f) / 2.0f);
        }
        for (int k = 0; k < R; ++k)
        {
            _triangles[t++] = c;
            _triangles[t++] = atStart ? c + k + 2 : c + k + 1;
            _triangles[t++] = atStart ? c + k + 1 : c + k + 2;
        }
    };
    cap(_samples[0], _samples[1] - _samples[0], 0.0f, true);
    cap(_samples[L], _samples[L] - _samples[L - 1], _arcLength[L], false);
}

void RopeRenderer::ClearMesh()
{
    if (_mesh)
        _mesh->Clear();
}

void RopeRenderer::Dispose()
{
    // Swapping with an empty vector gives the memory back, which clear() would not do.
    std::vector<engine::Vector3>().swap(_vertices);
    std::vector<engine::Vector2>().swap(_uvs);
    std::vector<int>().swap(_triangles);
    std::vector<engine::Vector3>().swap(_samples);
    std::vector<float>().swap(_arcLength);
    // A filter that has since been given another mesh keeps it.
    if (engine::MeshFilter* filter = _meshFilter.TryGet(); filter != nullptr && filter->sharedMesh() == _mesh)
        filter->SetMesh(nullptr);
    _mesh.reset();
}

}
