#pragma once

#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine
{

/// Draws a mesh deformed by bones. Headless: no skinning; it holds its mesh and reports the
/// mesh's bounds through its own transform.
class SkinnedMeshRenderer final : public Renderer
{
public:
    const std::shared_ptr<Mesh>& sharedMesh() const { return _mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }

    Bounds bounds() const override;

protected:
    int drawnSubMeshCount() const override { return _mesh == nullptr ? 0 : _mesh->subMeshCount(); }

private:
    std::shared_ptr<Mesh> _mesh;
};

}
