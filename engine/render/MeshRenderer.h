#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine
{

/// Draws the mesh of the MeshFilter on its object.
class MeshRenderer final : public Renderer
{
public:
    /// The mesh's local bounds (as last recalculated or set) carried to world space; a
    /// zero-size box at the object's position without a filter or a mesh.
    Bounds bounds() const override;
    /// The mesh's own bounds, or an empty box.
    Bounds localBounds() const;

protected:
    /// The filter's mesh's submeshes; 0 without a filter or a mesh.
    int drawnSubMeshCount() const override;

private:
    /// The shared mesh of the object's MeshFilter; null without either.
    const Mesh* filterMesh() const;
};

}
