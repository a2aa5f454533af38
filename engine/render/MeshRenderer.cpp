#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"

namespace engine
{

Bounds MeshRenderer::localBounds() const
{
    const MeshFilter* filter = gameObject().GetComponent<MeshFilter>();
    if (filter == nullptr || filter->sharedMesh() == nullptr)
        return Bounds();
    return filter->sharedMesh()->bounds();
}

Bounds MeshRenderer::bounds() const
{
    const MeshFilter* filter = gameObject().GetComponent<MeshFilter>();
    if (filter == nullptr || filter->sharedMesh() == nullptr)
        return Renderer::bounds();
    return LocalToWorld(filter->sharedMesh()->bounds());
}

}
