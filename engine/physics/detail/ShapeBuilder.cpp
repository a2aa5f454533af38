// Bullet shapes from our shape descriptions.

#include <algorithm>
#include <utility>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include "engine/physics/Collider.h"
#include "engine/physics/detail/WorldInternals.h"

namespace engine::detail
{

namespace
{

// In metres. Bullet adds it on every side, so hull points spanning 1 m collide as 1.01 m.
constexpr float kHullMargin = 0.005f;

/// The scaled triangles a BVH mesh shape reads from.
struct TriangleStorage final : ShapeStorage
{
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    // Holds raw pointers into the two vectors above, so neither may grow or be reassigned once the
    // mesh part is added.
    btTriangleIndexVertexArray array;
};

/// Heights in metres, row by row; the Bullet shape reads them in place.
struct HeightfieldStorage final : ShapeStorage
{
    std::vector<float> heights;
};

std::unique_ptr<btCollisionShape> BuildBox(const ShapeDescription& description)
{
    auto box = std::make_unique<btBoxShape>(ToBt(description.halfExtents));
    // Bullet keeps the margin inside the box; thin boxes need a thinner one.
    const btVector3 half = ToBt(description.halfExtents);
    // minAxis() gives the index of the smallest component, not its value.
    const float thinnest = half[half.minAxis()];
    // The margin is cut out of the half extents, so one as large as the thinnest would leave no
    // core. A half extent of 0.02 caps it at 0.01 and keeps a core of 0.01.
    box->setMargin(std::min(box->getMargin(), 0.5f * thinnest));
    return box;
}

std::unique_ptr<btCollisionShape> BuildCapsule(const ShapeDescription& description)
{
    // cylinderLength excludes the round caps: radius 0.5 and length 1 stand 2 tall. Any axis other
    // than 0 or 2 gives a capsule along Y.
    switch (description.axis)
    {
    case 0:
        return std::make_unique<btCapsuleShapeX>(description.radius, description.cylinderLength);
    case 2:
        return std::make_unique<btCapsuleShapeZ>(description.radius, description.cylinderLength);
    default:
        return std::make_unique<btCapsuleShape>(description.radius, description.cylinderLength);
    }
}

std::unique_ptr<btCollisionShape> BuildHull(const ShapeDescription& description)
{
    auto hull = std::make_unique<btConvexHullShape>();
    for (const Vector3& p : description.points)
        hull->addPoint(ToBt(p), false);
    // Bullet puts the margin outside the hull; keep it thin so the surface stays put.
    hull->setMargin(kHullMargin);
    // The points were added without updating the bounds, and the cached bounds include the margin,
    // so this comes after both.
    hull->recalcLocalAabb();
    return hull;
}

void BuildTriangleMesh(ShapeDescription& description, BuiltShape& built)
{
    auto storage = std::make_unique<TriangleStorage>();
    storage->vertices.reserve(description.points.size() * 3);
    for (const Vector3& p : description.points)
        storage->vertices.insert(storage->vertices.end(), {p.x, p.y, p.z});
    storage->indices = std::move(description.triangles);
    btIndexedMesh part;
    // Three indices make a triangle; a remainder is dropped, so 7 indices give 2.
    part.m_numTriangles = static_cast<int>(storage->indices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(storage->indices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(description.points.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(storage->vertices.data());
    part.m_vertexStride = 3 * sizeof(btScalar);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    storage->array.addIndexedMesh(part, PHY_INTEGER);
    // The constructor builds the tree from the vertices at once, so the array must be complete by
    // now.
    built.shape = std::make_unique<btBvhTriangleMeshShape>(&storage->array, true);
    // Moves only the owning pointer: the storage stays at its address, which the shape keeps
    // using. It must live as long as the shape.
    built.storage = std::move(storage);
}

void BuildHeightField(ShapeDescription& description, BuiltShape& built)
{
    auto storage = std::make_unique<HeightfieldStorage>();
    storage->heights = std::move(description.heights);
    // Heights span 0..maxHeight; Bullet centres the field on the middle of that range.
    auto shape = std::make_unique<btHeightfieldTerrainShape>(
        description.resolution, description.resolution, storage->heights.data(), btScalar(1), btScalar(0),
        btScalar(description.maxHeight), 1, PHY_FLOAT, true);
    // The grid is built with unit steps and stretched here; heights keep their scale. A resolution
    // of 5 with spacing 2 covers 8 m, from -4 to 4 around the shape's origin.
    shape->setLocalScaling(btVector3(description.spacing.x, 1.0f, description.spacing.z));
    built.shape = std::move(shape);
    built.storage = std::move(storage);
}

}

// Takes the description by value because the mesh and height field builders move its arrays into
// the storage returned beside the shape; the other kinds need no storage.
BuiltShape BuildShape(ShapeDescription description)
{
    BuiltShape built;
    // Kept unscaled: ShapePose multiplies it by the world scale when it places the shape.
    built.center = description.center;
    built.rotation = description.rotation;
    switch (description.kind)
    {
    // The shape stays null, which callers must expect.
    case ShapeKind::None:
        break;
    case ShapeKind::Box:
        built.shape = BuildBox(description);
        break;
    case ShapeKind::Sphere:
        built.shape = std::make_unique<btSphereShape>(description.radius);
        break;
    case ShapeKind::Capsule:
        built.shape = BuildCapsule(description);
        break;
    case ShapeKind::ConvexHull:
        built.shape = BuildHull(description);
        break;
    case ShapeKind::TriangleMesh:
        BuildTriangleMesh(description, built);
        break;
    case ShapeKind::HeightField:
        BuildHeightField(description, built);
        break;
    }
    return built;
}

}
