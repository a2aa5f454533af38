/*
 * Reads and writes the shared physics settings, which exist apart from any world. A setter stores
 * its value first and then, where a running world must react, tells that world through
 * TryInstance; with no world the stored value is all that changes. Layer filtering is held as one
 * 32-bit mask per layer, and ignored collider pairs as a set of keys.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/physics/Collider.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace engine::Physics
{

using detail::PhysicsWorld;
using detail::Settings;

namespace
{

bool ValidLayer(int layer)
{
    return layer >= 0 && layer < 32;
}

}

Vector3 gravity()
{
    return Settings().gravity;
}

void SetGravity(const Vector3& value)
{
    // Stored before the world is told, so that ApplyGravityToAll runs with the new value already
    // in place.
    Settings().gravity = value;
    if (auto* world = PhysicsWorld::TryInstance())
        world->ApplyGravityToAll();
}

void IgnoreLayerCollision(int layer1, int layer2, bool ignore)
{
    if (!ValidLayer(layer1) || !ValidLayer(layer2))
    {
        Debug::LogError("IgnoreLayerCollision: layer numbers must be between 0 and 31");
        return;
    }
    auto& masks = Settings().layerMasks;
    const std::uint32_t bit1 = 1u << layer1;
    const std::uint32_t bit2 = 1u << layer2;
    // Reading one side is enough, because both sides are written together below. Ignoring layers 3
    // and 5 clears bit 5 in mask 3 and bit 3 in mask 5. For a layer paired with itself both writes
    // hit the same bit.
    const bool wasIgnored = (masks[static_cast<std::size_t>(layer1)] & bit2) == 0;
    if (ignore)
    {
        masks[static_cast<std::size_t>(layer1)] &= ~bit2;
        masks[static_cast<std::size_t>(layer2)] &= ~bit1;
    }
    else
    {
        masks[static_cast<std::size_t>(layer1)] |= bit2;
        masks[static_cast<std::size_t>(layer2)] |= bit1;
    }
    // Pairs already formed are dropped by the step's contact filter; pairs that are allowed
    // again must be found anew by the broadphase.
    if (wasIgnored && !ignore)
    {
        if (auto* world = PhysicsWorld::TryInstance())
            world->RefilterLayers(layer1, layer2);
    }
}

bool GetIgnoreLayerCollision(int layer1, int layer2)
{
    if (!ValidLayer(layer1) || !ValidLayer(layer2))
        return false;
    return !PhysicsWorld::LayersCollide(layer1, layer2);
}

int GetLayerCollisionMask(int layer)
{
    if (!ValidLayer(layer))
        return 0;
    // A mask with bit 31 set comes out negative; a layer that collides with all 32 gives -1.
    return static_cast<int>(Settings().layerMasks[static_cast<std::size_t>(layer)]);
}

void IgnoreCollision(const Collider& collider1, const Collider& collider2, bool ignore)
{
    const std::uint64_t key = detail::PairKey(collider1.colliderId(), collider2.colliderId());
    auto& pairs = Settings().ignoredPairs;
    const bool wasIgnored = pairs.contains(key);
    if (ignore)
        pairs.insert(key);
    else
        pairs.erase(key);
    // Refiltering is asked for only when an ignored pair is allowed again; repeating the current
    // state costs no more than the set operation.
    if (wasIgnored && !ignore)
    {
        if (auto* world = PhysicsWorld::TryInstance())
        {
            world->RefilterCollider(collider1);
            world->RefilterCollider(collider2);
        }
    }
}

bool GetIgnoreCollision(const Collider& collider1, const Collider& collider2)
{
    return Settings().ignoredPairs.contains(detail::PairKey(collider1.colliderId(), collider2.colliderId()));
}

void SyncTransforms()
{
    if (auto* world = PhysicsWorld::TryInstance())
        world->SyncTransforms();
}

bool autoSyncTransforms()
{
    return Settings().autoSyncTransforms;
}

void SetAutoSyncTransforms(bool value)
{
    Settings().autoSyncTransforms = value;
}

bool queriesHitTriggers()
{
    return Settings().queriesHitTriggers;
}

void SetQueriesHitTriggers(bool value)
{
    Settings().queriesHitTriggers = value;
}

float bounceThreshold()
{
    return Settings().bounceThreshold;
}

void SetBounceThreshold(float value)
{
    // Negative values become 0. So does NaN, because std::max returns its first argument when the
    // comparison is false.
    Settings().bounceThreshold = std::max(0.0f, value);
    if (auto* world = PhysicsWorld::TryInstance())
        world->ApplySolverSettings();
}

float sleepThreshold()
{
    return Settings().sleepThreshold;
}

void SetSleepThreshold(float value)
{
    // Stored only: unlike the bounce threshold, a change is not pushed to a running world.
    Settings().sleepThreshold = std::max(0.0f, value);
}

int defaultSolverIterations()
{
    return Settings().solverIterations;
}

void SetDefaultSolverIterations(int value)
{
    // Keeps at least one iteration, so 0 or a negative value is stored as 1.
    Settings().solverIterations = std::max(1, value);
    if (auto* world = PhysicsWorld::TryInstance())
        world->ApplySolverSettings();
}

}
