#include "engine/physics/detail/ColliderPart.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/physics/Collider.h"
#include "engine/physics/TerrainCollider.h"

namespace engine::detail
{

namespace
{

/// Keeps the nearest ray hit on one part, with its triangle. Holds the part's basis by
/// reference: the callback lives within one test of that part.
struct PartRayCallback final : btCollisionWorld::RayResultCallback
{
    explicit PartRayCallback(const btMatrix3x3& partBasis) : _partBasis(partBasis)
    {
        // Bullet's default subsimplex ray cast is off by millimetres on round shapes.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override
    {
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        normal = normalInWorldSpace ? result.m_hitNormalLocal : _partBasis * result.m_hitNormalLocal;
        if (result.m_localShapeInfo != nullptr)
            triangleIndex = result.m_localShapeInfo->m_triangleIndex;
        return result.m_hitFraction;
    }

    btVector3 normal{0.0f, 1.0f, 0.0f};
    int triangleIndex = -1;

private:
    const btMatrix3x3& _partBasis;
};

struct PartSweepCallback final : btCollisionWorld::ConvexResultCallback
{
    explicit PartSweepCallback(const btTransform& partTransform) : _partTransform(partTransform) {}

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override
    {
        m_closestHitFraction = result.m_hitFraction;
        normal = normalInWorldSpace ? result.m_hitNormalLocal
                                    : _partTransform.getBasis() * result.m_hitNormalLocal;
        point = result.m_hitPointLocal;
        if (result.m_localShapeInfo != nullptr)
            triangleIndex = result.m_localShapeInfo->m_triangleIndex;
        hit = true;
        return result.m_hitFraction;
    }

    btVector3 normal{0.0f, 1.0f, 0.0f};
    btVector3 point{0.0f, 0.0f, 0.0f};
    int triangleIndex = -1;
    bool hit = false;

private:
    btTransform _partTransform;
};

/// Records whether any contact point of the pair lies at or inside the surface.
struct OverlapResult final : btManifoldResult
{
    OverlapResult(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b)
        : btManifoldResult(a, b)
    {
        m_closestPointDistanceThreshold = 0.0f;
    }

    void addContactPoint(const btVector3& normalOnBInWorld, const btVector3& pointInWorld,
                         btScalar depth) override
    {
        (void)normalOnBInWorld;
        (void)pointInWorld;
        if (depth <= 0.0f)
            overlaps = true;
    }

    bool overlaps = false;
};

}

/// Our triangle numbering: a mesh's own triangle index; on a terrain, two triangles per cell,
/// cells row by row, the triangle at the cell's (x, y + 1) corner first. Bullet numbers terrain
/// triangles differently in its ray and sweep paths, so the terrain's index comes from the point.
int TriangleIndexOf(const ColliderPart& part, const PartHit& hit)
{
    const btVector3& worldPoint = hit.point;
    switch (part.shape->getShapeType())
    {
    case TRIANGLE_MESH_SHAPE_PROXYTYPE:
    case SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE:
        return hit.bulletTriangle;
    case TERRAIN_SHAPE_PROXYTYPE:
    {
        // TerrainCollider is final, so comparing the dynamic type is the cast without its walk
        // of the class hierarchy.
        if (typeid(*part.collider) != typeid(TerrainCollider))
            return -1;
        const auto* terrain = static_cast<const TerrainCollider*>(part.collider);
        if (terrain->terrainData() == nullptr)
            return -1;
        const TerrainData& data = *terrain->terrainData();
        const int cells = data.heightmapResolution() - 1;
        const Vector3 spacing = data.heightmapScale();
        const Vector3 local = FromBt(part.transform.invXform(worldPoint)) + data.size() * 0.5f;
        const float sx = local.x / spacing.x;
        const float sy = local.z / spacing.z;
        const int column = std::clamp(static_cast<int>(std::floor(sx)), 0, cells - 1);
        const int row = std::clamp(static_cast<int>(std::floor(sy)), 0, cells - 1);
        const bool upper = (sy - static_cast<float>(row)) > (sx - static_cast<float>(column));
        return (row * cells + column) * 2 + (upper ? 0 : 1);
    }
    default:
        return -1;
    }
}

bool PartOf(const Collider& collider, ColliderPart& part)
{
    const ColliderRecord* record = collider.worldRecord();
    if (record == nullptr)
        return false;
    const btCollisionObject* object = record->collisionObject();
    if (object == nullptr || !record->built.shape)
        return false;
    part.collider = const_cast<Collider*>(&collider);
    part.object = object;
    part.shape = record->built.shape.get();
    part.childIndex = record->childIndex;
    part.transform = object->getWorldTransform();
    if (part.childIndex >= 0 && object->getCollisionShape()->isCompound())
    {
        const auto* compound = static_cast<const btCompoundShape*>(object->getCollisionShape());
        part.transform = object->getWorldTransform() * compound->getChildTransform(part.childIndex);
    }
    return true;
}

namespace
{

bool RayTestWhole(const ColliderPart& part, const btVector3& from, const btVector3& to, PartHit& hit)
{
    // Identity bases set directly: building them from a quaternion costs a conversion per pose.
    btTransform fromPose;
    fromPose.setIdentity();
    fromPose.setOrigin(from);
    btTransform toPose;
    toPose.setIdentity();
    toPose.setOrigin(to);
    PartRayCallback callback(part.transform.getBasis());
    btCollisionWorld::rayTestSingle(fromPose, toPose, const_cast<btCollisionObject*>(part.object), part.shape,
                                    part.transform, callback);
    if (!callback.hasHit())
        return false;
    hit.fraction = callback.m_closestHitFraction;
    hit.normal = callback.normal.fuzzyZero() ? btVector3(0.0f, 1.0f, 0.0f) : callback.normal.normalized();
    hit.point = from.lerp(to, hit.fraction);
    hit.bulletTriangle = callback.triangleIndex;
    return true;
}

/// Cells a terrain ray walks per piece. Bullet walks a heightfield ray to its end even after a
/// hit, so long rays go piece by piece and stop at the first piece that hits.
constexpr float kTerrainPieceCells = 32.0f;

}

bool RayTestPart(const ColliderPart& part, const btVector3& from, const btVector3& to, PartHit& hit)
{
    if (part.shape->getShapeType() != TERRAIN_SHAPE_PROXYTYPE)
        return RayTestWhole(part, from, to, hit);
    const btVector3& spacing = part.shape->getLocalScaling();
    const float pieceLength = kTerrainPieceCells * std::max(std::min(spacing.x(), spacing.z()), 1e-3f);
    const float length = (to - from).length();
    // A ray within one piece (the common short probe) needs no rounding up.
    const int pieces =
        length <= pieceLength ? 1 : std::max(1, static_cast<int>(std::ceil(length / pieceLength)));
    for (int i = 0; i < pieces; ++i)
    {
        const float start = static_cast<float>(i) / static_cast<float>(pieces);
        const float end = static_cast<float>(i + 1) / static_cast<float>(pieces);
        if (RayTestWhole(part, from.lerp(to, start), from.lerp(to, end), hit))
        {
            hit.fraction = start + hit.fraction * (end - start);
            return true;
        }
    }
    return false;
}

bool SweepTestPart(const ColliderPart& part, const btConvexShape& shape, const btTransform& from,
                   const btTransform& to, PartHit& hit)
{
    PartSweepCallback callback(part.transform);
    btCollisionWorld::objectQuerySingle(&shape, from, to, const_cast<btCollisionObject*>(part.object),
                                        part.shape, part.transform, callback, btScalar(0));
    if (!callback.hit)
        return false;
    hit.fraction = callback.m_closestHitFraction;
    hit.normal = callback.normal.fuzzyZero() ? btVector3(0.0f, 1.0f, 0.0f) : callback.normal.normalized();
    hit.point = callback.point;
    hit.bulletTriangle = callback.triangleIndex;
    return true;
}

bool OverlapsPart(btCollisionWorld& world, const ColliderPart& part, const btCollisionShape& shape,
                  const btTransform& pose)
{
    btCollisionObject queryObject;
    queryObject.setCollisionShape(const_cast<btCollisionShape*>(&shape));
    queryObject.setWorldTransform(pose);
    const btCollisionObjectWrapper queryWrapper(nullptr, &shape, &queryObject, pose, -1, -1);
    const btCollisionObjectWrapper partWrapper(nullptr, part.shape, part.object, part.transform, -1,
                                               part.childIndex);
    btCollisionAlgorithm* algorithm = world.getDispatcher()->findAlgorithm(
        &queryWrapper, &partWrapper, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
    if (algorithm == nullptr)
        return false;
    OverlapResult result(&queryWrapper, &partWrapper);
    algorithm->processCollision(&queryWrapper, &partWrapper, world.getDispatchInfo(), &result);
    algorithm->~btCollisionAlgorithm();
    world.getDispatcher()->freeCollisionAlgorithm(algorithm);
    return result.overlaps;
}

}
