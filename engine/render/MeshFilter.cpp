/*
 * Switches the filter between a shared mesh and its own, with _own making sure that mesh() copies
 * a shared one only once.
 */
#include "engine/render/MeshFilter.h"

namespace engine
{

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh)
{
    _mesh = std::move(mesh);
    _own = false;
}

const std::shared_ptr<Mesh>& MeshFilter::mesh()
{
    if (_mesh == nullptr)
    {
        _mesh = std::make_shared<Mesh>();
        _own = true;
    }
    else if (!_own)
    {
        auto copy = std::make_shared<Mesh>(*_mesh);
        copy->SetName(_mesh->name() + " Instance");
        _mesh = std::move(copy);
        _own = true;
    }
    return _mesh;
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> mesh)
{
    _mesh = std::move(mesh);
    // Null is not owned, so hasOwnMesh() then reads false.
    _own = _mesh != nullptr;
}

}
