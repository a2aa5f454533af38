#pragma once

#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine
{
class Collider;
}

/// World-wide physics settings. Queries live in engine/physics/PhysicsQueries.h (the same
/// namespace); this header holds the settings, the layer collision matrix and the sync.
namespace engine::Physics
{

inline constexpr int IgnoreRaycastLayer = 1 << 2;
inline constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
inline constexpr int AllLayers = ~0;

/// (0, -9.81, 0) unless changed; applies to every body with useGravity at once.
Vector3 gravity();
void SetGravity(const Vector3& value);

/// Layers collide with every layer unless told otherwise. Symmetric; indices outside 0..31
/// log an error and change nothing. Takes effect for pairs that start touching from now on
/// and for pairs already touching at the next step.
void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
bool GetIgnoreLayerCollision(int layer1, int layer2);
/// The mask of layers that `layer` collides with.
int GetLayerCollisionMask(int layer);

/// Stops (or restarts) contacts between two particular colliders, whatever their layers.
/// Forgotten when either collider is destroyed.
void IgnoreCollision(const Collider& collider1, const Collider& collider2, bool ignore = true);
bool GetIgnoreCollision(const Collider& collider1, const Collider& collider2);

/// Pushes transform changes made by code (moved colliders, bodies, kinematic targets) to the
/// physics world now. The step does this itself before simulating.
void SyncTransforms();
/// When on, every query syncs first; off (the default) queries see the poses as of the last
/// step or SyncTransforms call.
bool autoSyncTransforms();
void SetAutoSyncTransforms(bool value);

/// Whether queries with QueryTriggerInteraction::UseGlobal report triggers (default false:
/// queries ignore triggers unless asked).
bool queriesHitTriggers();
void SetQueriesHitTriggers(bool value);

/// Relative speed (m/s) below which contacts do not bounce (default 2).
float bounceThreshold();
void SetBounceThreshold(float value);

/// Mass-normalised kinetic energy below which new bodies may fall asleep (default 0.005).
float sleepThreshold();
void SetSleepThreshold(float value);

/// Solver iterations of each step (default 10).
int defaultSolverIterations();
void SetDefaultSolverIterations(int value);

}
