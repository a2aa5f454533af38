#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine
{

/// Holds the mesh a renderer on the same object draws.
///
/// sharedMesh is the mesh as assigned (possibly shared with other objects). The first call
/// of mesh() replaces it by a copy of its own, named "<name> Instance", and returns that;
/// with no mesh at all it makes an empty one. SetMesh takes a mesh as this filter's own.
class MeshFilter final : public Component
{
public:
    const std::shared_ptr<Mesh>& sharedMesh() const { return _mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    /// Never null.
    const std::shared_ptr<Mesh>& mesh();
    void SetMesh(std::shared_ptr<Mesh> mesh);
    bool hasOwnMesh() const { return _own; }

private:
    std::shared_ptr<Mesh> _mesh;
    bool _own = false;
};

}
