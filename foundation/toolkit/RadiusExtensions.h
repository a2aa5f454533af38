#pragma once

namespace engine
{
class MeshFilter;
}

namespace snowsling
{

class RadiusExtensions
{
public:
    RadiusExtensions() = delete;

    /// The larger of the shared mesh's bounds size along y and along z, times half the
    /// transform's world (lossy) scale along y; 0 when the filter has no mesh.
    static float GetRadiusFromMesh(const engine::MeshFilter& meshFilter);
};

}
