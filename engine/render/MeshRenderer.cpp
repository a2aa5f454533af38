/*
 * Answers bounds and submesh queries by looking up the object's MeshFilter on each call, so a
 * replaced mesh is seen at once.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"

namespace engine
{

const Mesh* MeshRenderer::filterMesh() const
{
    const MeshFilter* filter = gameObject().GetComponent<MeshFilter>();
    // Uses sharedMesh() because mesh() would make the filter swap in a copy.
    return filter == nullptr ? nullptr : filter->sharedMesh().get();
}

Bounds MeshRenderer::localBounds() const
{
    const Mesh* mesh = filterMesh();
    return mesh == nullptr ? Bounds() : mesh->bounds();
}

Bounds MeshRenderer::bounds() const
{
    const Mesh* mesh = filterMesh();
    return mesh == nullptr ? Renderer::bounds() : LocalToWorld(mesh->bounds());
}

int MeshRenderer::drawnSubMeshCount() const
{
    const Mesh* mesh = filterMesh();
    return mesh == nullptr ? 0 : mesh->subMeshCount();
}

}
