#pragma once

#include <array>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"

namespace engine
{
class Collider;
class Transform;
}

namespace snowsling
{

/// Decides every physics step whether its object touches ground and reports the transitions.
/// For now only the overlap-sphere form: spheres of `_radius` at `_collidersOffsets` (local to
/// `_transform`; none means one sphere at its origin), lowest first, against the ground mask;
/// the car's ray-cast wheels join with the vehicle.
///
/// The first report, when the first frame starts, is silent (enter or leave); later transitions
/// are not. OnEntered carries the ground collider closest to the checker.
class GroundChecker : public engine::Behaviour
{
public:
    static constexpr int MAX_COLLIDERS = 4;

    /// Where the spheres are measured from; the checker's own transform when not set.
    void SetTransform(engine::Transform* reference);
    void SetGroundLayerMask(engine::LayerMask mask) { _groundLayerMask = mask; }
    void SetRadius(float radius) { _radius = radius; }
    /// Sphere centres in the reference transform's space; queried lowest local y first.
    void SetCollidersOffsets(std::vector<engine::Vector3> offsets);

    bool IsOnGround() const { return _isOnGround; }
    float Radius() const { return _radius; }

    /// The ground collider nearest the checker's position among those the last query found
    /// (at most MAX_COLLIDERS); null when it found none.
    engine::Collider* GetClosestCollider() const;

    /// (ground collider, silent), then (silent): fired on the transitions.
    engine::Signal<engine::Collider*, bool> OnEntered;
    engine::Signal<bool> OnLeft;

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    /// Finds the closest collider and fires OnEntered with it; returns it (may be null).
    virtual engine::Collider* OnEnter(bool silent);
    virtual void OnLeave(bool silent);

private:
    void UpdateGroundStatus();
    engine::Transform& Reference() const;

    // Shared by every checker: valid from a checker's query to its own OnEnter in the same step.
    static std::array<engine::Collider*, MAX_COLLIDERS> s_groundCheckColliders;

    engine::Ref<engine::Transform> _transform;
    engine::LayerMask _groundLayerMask;
    float _radius = 0.5f;
    std::vector<engine::Vector3> _collidersOffsets;
    std::vector<int> _sortedOffsetIndices;
    bool _wasOnGround = false;
    bool _isOnGround = false;
    int _hitCount = 0;
};

}
