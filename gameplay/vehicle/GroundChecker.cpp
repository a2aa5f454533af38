/*
 * Tests spheres against the ground mask in each physics step and turns a change from the previous
 * result into an enter or leave signal. Start queries once and reports the initial state, so
 * FixedUpdate has something to compare with. A query fills a buffer shared by all checkers, and
 * entering reads it straight afterwards to pick the nearest collider; another checker's query in
 * between would replace its contents.
 */
#include "gameplay/vehicle/GroundChecker.h"

#include <algorithm>
#include <numeric>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsQueries.h"

namespace snowsling
{

std::array<engine::Collider*, GroundChecker::MAX_COLLIDERS> GroundChecker::s_groundCheckColliders{};

void GroundChecker::SetTransform(engine::Transform* reference)
{
    _transform = engine::Ref<engine::Transform>(reference);
}

void GroundChecker::SetCollidersOffsets(std::vector<engine::Vector3> offsets)
{
    _collidersOffsets = std::move(offsets);
    // Indices are sorted instead of the offsets, which stay in the caller's order. Local heights
    // 0.5, -0.2 and 0.1 give the order 1, 2, 0; equal heights keep their given order.
    _sortedOffsetIndices.resize(_collidersOffsets.size());
    std::iota(_sortedOffsetIndices.begin(), _sortedOffsetIndices.end(), 0);
    std::stable_sort(_sortedOffsetIndices.begin(), _sortedOffsetIndices.end(),
                     [this](int a, int b) { return _collidersOffsets[a].y < _collidersOffsets[b].y; });
}

engine::Transform& GroundChecker::Reference() const
{
    if (engine::Transform* reference = _transform.TryGet())
        return *reference;
    return transform();
}

void GroundChecker::Awake()
{
    if (_transform.TryGet() == nullptr)
        _transform = engine::Ref<engine::Transform>(&transform());
}

void GroundChecker::Start()
{
    UpdateGroundStatus();
    if (_isOnGround)
        OnEnter(true);
    else
        OnLeave(true);
}

void GroundChecker::FixedUpdate()
{
    UpdateGroundStatus();
    if (_wasOnGround && !_isOnGround)
        OnLeave(false);
    else if (!_wasOnGround && _isOnGround)
        OnEnter(false);
}

void GroundChecker::UpdateGroundStatus()
{
    // Saved before the flag is cleared, because FixedUpdate finds transitions by comparing the
    // two.
    _wasOnGround = _isOnGround;
    _isOnGround = false;
    _hitCount = 0;
    const engine::Transform& reference = Reference();
    const auto query = [this](const engine::Vector3& centre) {
        _hitCount =
            engine::Physics::OverlapSphereNonAlloc(centre, _radius, s_groundCheckColliders, _groundLayerMask,
                                                   engine::QueryTriggerInteraction::Ignore);
        return _hitCount > 0;
    };
    if (_sortedOffsetIndices.empty())
    {
        _isOnGround = query(reference.position());
        return;
    }
    for (int index : _sortedOffsetIndices)
    {
        // The first sphere that hits ends the search, so the count and the buffer describe that
        // sphere alone and colliders under later ones are not considered by GetClosestCollider.
        if (query(reference.TransformPoint(_collidersOffsets[index])))
        {
            _isOnGround = true;
            return;
        }
    }
}

engine::Collider* GroundChecker::GetClosestCollider() const
{
    if (_hitCount <= 0)
        return nullptr;
    const engine::Vector3 centre = Reference().position();
    engine::Collider* closest = nullptr;
    float closestDistance = 0.0f;
    for (int i = 0; i < _hitCount; ++i)
    {
        engine::Collider* collider = s_groundCheckColliders[i];
        if (collider == nullptr)
            continue;
        const engine::Vector3 point = collider->ClosestPoint(centre);
        const engine::Vector3 offset = point - centre;
        // Measures from the surface of a sphere around the reference position, not around the
        // offset that hit. With radius 0.5, a point 2.0 away counts as 1.5 and any point closer
        // than 0.5 counts as 0. On a tie the earlier collider in the buffer stays, since the
        // comparison below is strict.
        const float distance = offset.sqrMagnitude() < _radius * _radius
                                   ? 0.0f
                                   : (point - (centre + offset.normalized() * _radius)).magnitude();
        if (closest == nullptr || distance < closestDistance)
        {
            closest = collider;
            closestDistance = distance;
        }
    }
    return closest;
}

engine::Collider* GroundChecker::OnEnter(bool silent)
{
    engine::Collider* collider = GetClosestCollider();
    OnEntered.Invoke(collider, silent);
    return collider;
}

void GroundChecker::OnLeave(bool silent)
{
    OnLeft.Invoke(silent);
}

}
