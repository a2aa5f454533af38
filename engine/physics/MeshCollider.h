#pragma once

#include <memory>

#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"

namespace engine
{

/// A collider from a triangle mesh: its convex hull when `convex`, else the triangles
/// themselves (a BVH triangle mesh). Concave meshes belong on static colliders or kinematic
/// bodies: they do not collide with other concave meshes. The mesh is baked when assigned;
/// a mesh without triangles gives no shape (the collider stays out of the world).
class MeshCollider final : public Collider
{
public:
    const std::shared_ptr<Mesh>& sharedMesh() const { return _mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    bool convex() const { return _convex; }
    void SetConvex(bool value);

protected:
    ShapeDescription DescribeShape(const Vector3& lossyScale) const override;

private:
    std::shared_ptr<Mesh> _mesh;
    bool _convex = false;
};

}
