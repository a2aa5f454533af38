#include "gameplay/physics/PhysicsUtility.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/text/Format.h"
#include "engine/math/Color.h"
#include "engine/physics/Collider.h"
#include "engine/physics/DebugDraw.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsQueries.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainCollider.h"
#include "gameplay/physics/TriangleMath.h"

namespace snowsling
{

namespace
{

// Shorter segments are cast with no direction, so they hit nothing.
constexpr float kMinSegmentLength = 0.00001f;
constexpr float kOnSurfaceSqrDistance = 0.0000000001f;

/// The terrain behind each terrain collider, found once per collider. Keyed by collider id
/// (never reused in a process run), so a freed collider's entry can never answer for another.
struct TerrainCache
{
    struct Entry
    {
        engine::Ref<engine::Terrain> terrain;
        bool warned = false;
    };
    std::unordered_map<std::uint32_t, Entry> _terrainColliders;
};

engine::ProcessState<TerrainCache> g_terrains;

const engine::Terrain* TerrainOf(const engine::TerrainCollider& collider)
{
    TerrainCache::Entry& entry = g_terrains->_terrainColliders[collider.colliderId()];
    if (engine::Terrain* terrain = entry.terrain.TryGet())
        return terrain;
    engine::Terrain* terrain = collider.gameObject().GetComponent<engine::Terrain>();
    entry.terrain = engine::Ref<engine::Terrain>(terrain);
    if (terrain == nullptr && !entry.warned)
    {
        entry.warned = true;
        engine::Debug::LogWarning(engine::Format(
            "[PhysicsUtility] terrain collider on '{0}' has no Terrain beside it; using the collider's own "
            "closest point",
            collider.gameObject().name()));
    }
    return terrain;
}

/// The ray of one predicted segment: no direction when it is too short to cast.
engine::Vector3 SegmentDirection(const engine::Vector3& segment, float length)
{
    return length < kMinSegmentLength ? engine::Vector3::zero : segment / length;
}

}

bool PhysicsUtility::PredictRaycastHit(const engine::Rigidbody& rigidbody, int steps,
                                       PredictRaycastHitInfo& hitInfo, int layerMask, int stepStride,
                                       bool debug, float gravityMultiplier, float debugDuration)
{
    hitInfo = PredictRaycastHitInfo{};
    const int stride = std::max(stepStride, 1);
    engine::Vector3 point = rigidbody.worldCenterOfMass();
    engine::Vector3 velocity = rigidbody.velocity();
    const engine::Vector3 gravity = engine::Physics::gravity();
    const float h = engine::Time::fixedDeltaTime() * static_cast<float>(stride);

    for (int k = 0; k < steps; k += stride)
    {
        const engine::Vector3 next = point + velocity * h + gravity * (h * h * gravityMultiplier);
        const engine::Vector3 segment = next - point;
        const float length = segment.magnitude();
        engine::RaycastHit hit;
        if (engine::Physics::Raycast(point, SegmentDirection(segment, length), hit, length, layerMask,
                                     engine::QueryTriggerInteraction::Ignore))
        {
            if (debug)
                engine::DebugDraw::Line(point, hit.point, engine::Color::green, debugDuration);
            hitInfo.hit = hit;
            hitInfo.step = k;
            hitInfo.stepFraction = hit.distance / length;
            return true;
        }
        if (debug)
            engine::DebugDraw::Line(point, next, engine::Color::red, debugDuration);
        velocity += gravity * h;
        point = next;
    }
    return false;
}

bool PhysicsUtility::PredictRaycastHitJobs(const engine::Rigidbody& rigidbody, int steps,
                                           engine::RaycastHit& hit, int layerMask, bool debug)
{
    struct RaycastCommand
    {
        engine::Vector3 from;
        engine::Vector3 direction;
        float distance = 0.0f;
    };

    hit = engine::RaycastHit{};
    std::vector<RaycastCommand> commands;
    commands.reserve(static_cast<std::size_t>(std::max(steps, 0)));
    engine::Vector3 point = rigidbody.worldCenterOfMass();
    engine::Vector3 velocity = rigidbody.velocity();
    const engine::Vector3 gravity = engine::Physics::gravity();
    const float h = engine::Time::fixedDeltaTime();
    for (int i = 0; i < steps; ++i)
    {
        const engine::Vector3 next = point + velocity * h + gravity * (0.5f * h * h);
        const engine::Vector3 segment = next - point;
        const float length = segment.magnitude();
        commands.push_back({point, SegmentDirection(segment, length), length});
        velocity += gravity * h;
        point = next;
    }

    for (const RaycastCommand& command : commands)
    {
        const bool found = engine::Physics::Raycast(command.from, command.direction, hit, command.distance,
                                                    layerMask, engine::QueryTriggerInteraction::Ignore);
        if (debug)
        {
            const engine::Vector3 end =
                found ? hit.point : command.from + command.direction * command.distance;
            engine::DebugDraw::Line(command.from, end, found ? engine::Color::green : engine::Color::red);
        }
        if (found && hit.collider != nullptr)
            return true;
    }
    hit = engine::RaycastHit{};
    return false;
}

engine::Vector3 PhysicsUtility::GetNormalTo(const engine::Collider& targetCollider,
                                            const engine::Vector3& origin, engine::Vector3& hitPoint)
{
    const engine::Vector3 closest = ClosestPoint(targetCollider, origin);
    hitPoint = closest;
    engine::Vector3 direction = closest - origin;
    if (direction.sqrMagnitude() < kOnSurfaceSqrDistance)
        direction = engine::Vector3::up;
    engine::RaycastHit hit;
    const float reach = 2.0f * (origin - closest).magnitude();
    if (targetCollider.Raycast(engine::Ray(origin, direction.normalized()), hit, reach))
        return hit.normal;
    return engine::Vector3::up;
}

engine::Vector3 PhysicsUtility::ClosestPoint(const engine::Collider& collider, const engine::Vector3& point)
{
    if (const auto* terrainCollider = dynamic_cast<const engine::TerrainCollider*>(&collider))
    {
        if (const engine::Terrain* terrain = TerrainOf(*terrainCollider))
            return {point.x, terrain->SampleHeight(point) + terrain->GetPosition().y, point.z};
        return collider.ClosestPoint(point);
    }
    if (const auto* mesh = dynamic_cast<const engine::MeshCollider*>(&collider);
        mesh != nullptr && !mesh->convex())
        return FindClosestPoint(*mesh, point);
    return collider.ClosestPoint(point);
}

engine::Vector3 PhysicsUtility::FindClosestPoint(const engine::MeshCollider& collider,
                                                 const engine::Vector3& point)
{
    const engine::Mesh* mesh = collider.sharedMesh().get();
    if (mesh == nullptr || !mesh->isReadable())
        return point;

    const engine::Matrix4x4 toWorld = collider.transform().localToWorldMatrix();
    std::vector<engine::Vector3> vertices;
    vertices.reserve(mesh->vertices().size());
    for (const engine::Vector3& vertex : mesh->vertices())
        vertices.push_back(toWorld.MultiplyPoint3x4(vertex));
    const std::vector<int>& triangles = mesh->triangles();
    const int count = static_cast<int>(triangles.size() / 3);
    std::vector<engine::Vector3> closestPoints(static_cast<std::size_t>(count));
    std::vector<float> distances(static_cast<std::size_t>(count));

    const TriangleMath::ClosestPointJob job{vertices, triangles, point, closestPoints, distances};
    job.Run(count);

    // Strictly smaller wins, so the first of equally near triangles answers.
    engine::Vector3 closest = point;
    float best = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < distances.size(); ++i)
    {
        if (distances[i] < best)
        {
            best = distances[i];
            closest = closestPoints[i];
        }
    }
    return closest;
}

}
