/*
 * Passes the mesh's bounds through LocalToWorld, or falls back to the base bounds without a mesh.
 */
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine
{

Bounds SkinnedMeshRenderer::bounds() const
{
    return _mesh == nullptr ? Renderer::bounds() : LocalToWorld(_mesh->bounds());
}

}
