/*
 * Derives a radius from a mesh's bounds and its transform's scale.
 */
#include "foundation/toolkit/RadiusExtensions.h"

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/MeshFilter.h"

namespace snowsling
{

float RadiusExtensions::GetRadiusFromMesh(const engine::MeshFilter& meshFilter)
{
    const engine::Mesh* mesh = meshFilter.sharedMesh().get();
    if (mesh == nullptr)
        return 0.0f;
    const engine::Vector3 size = mesh->bounds().size();
    // Sizes of 2 along y and 4 along z at a y scale of 3 give 4 × 1.5 = 6.
    return engine::Mathf::Max(size.y, size.z) * (meshFilter.transform().lossyScale().y * 0.5f);
}

}
