/*
 * Answers ray, sphere-sweep and overlap questions against the Bullet world. A query turns its
 * layer mask and trigger option into a Filter, gets the world through QueryWorld, and lets the
 * broadphase name candidate objects by their bounds. Each candidate is split into collider parts,
 * which are filtered first and then tested exactly. Hits reach the public functions through
 * callbacks in no order of distance, so those functions pick the nearest, sort, or fill a buffer
 * themselves. With no world, or with unusable input, the callbacks are not called and the result
 * is empty or false.
 */
#include "engine/physics/PhysicsQueries.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/detail/ColliderPart.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace engine::Physics
{

namespace
{

using detail::ColliderPart;
using detail::FromBt;
using detail::PartHit;
using detail::PhysicsWorld;
using detail::ToBt;

/// Past the world's last collider: an infinite ray ends there.
constexpr float kReachMargin = 1.0f;

struct Filter
{
    std::uint32_t layerMask = 0;
    bool hitTriggers = true;

    bool Accepts(const Collider& collider) const
    {
        // Triggers are refused before the layer is looked at, so a matching layer cannot bring one
        // back.
        if (collider.isTrigger() && !hitTriggers)
            return false;
        const int layer = collider.gameObject().layer();
        // The shift needs a layer in 0..31. With mask ~4, layer 2 gives bit 0 and is refused,
        // while layer 3 gives 1 and passes. The mask is unsigned, so negative int masks such as ~0
        // shift in zeros.
        return ((layerMask >> static_cast<unsigned>(layer)) & 1u) != 0;
    }
};

Filter MakeFilter(int layerMask, QueryTriggerInteraction interaction)
{
    Filter filter;
    filter.layerMask = static_cast<std::uint32_t>(layerMask);
    switch (interaction)
    {
    case QueryTriggerInteraction::Ignore:
        filter.hitTriggers = false;
        break;
    case QueryTriggerInteraction::Collide:
        filter.hitTriggers = true;
        break;
    case QueryTriggerInteraction::UseGlobal:
        // The global setting is read once, when the filter is made, and holds for the whole query.
        filter.hitTriggers = queriesHitTriggers();
        break;
    }
    return filter;
}

/// The world ready for a query, or null when nothing physical exists.
btCollisionWorld* QueryWorld()
{
    PhysicsWorld* world = PhysicsWorld::TryInstance();
    if (world == nullptr)
        return nullptr;
    // Has to come before the caller reads the bounds or walks the broadphase, since both happen on
    // the world returned here.
    world->PrepareForQuery();
    return &world->collisionWorld();
}

/// A query segment: unit direction and a finite length.
struct Segment
{
    Vector3 origin;
    Vector3 direction;
    float length = 0.0f;
    bool valid = false;
};

/// Reach used as given: the world's bounds are read only for longer (or infinite) ones.
constexpr float kUnclippedReach = 100.0f;

/// Clips an infinite (or huge) reach to just past the farthest corner of the world's bounds,
/// so that Bullet gets a finite segment and hit fractions keep their precision. Short casts
/// (wheels, probes) keep their own length and skip the bounds.
Segment MakeSegment(btCollisionWorld& world, const Vector3& origin, const Vector3& direction,
                    float maxDistance, float inflate)
{
    Segment segment;
    segment.origin = origin;
    segment.direction = direction.normalized();
    // Written as a negated comparison so that a NaN distance is refused along with zero and
    // negative ones. The segment then keeps valid == false and callers stop.
    if (segment.direction == Vector3::zero || !(maxDistance > 0.0f))
        return segment;
    if (maxDistance <= kUnclippedReach)
    {
        segment.length = maxDistance;
        segment.valid = true;
        return segment;
    }
    btVector3 aabbMin;
    btVector3 aabbMax;
    world.getBroadphase()->getBroadphaseAabb(aabbMin, aabbMax);
    float reach = 0.0f;
    // Bounds whose minimum exceeds their maximum enclose nothing; reach then stays 0 and the
    // segment covers just the inflation and the margin.
    if (aabbMin.x() <= aabbMax.x() && aabbMin.y() <= aabbMax.y() && aabbMin.z() <= aabbMax.z())
    {
        const Vector3 lo = FromBt(aabbMin);
        const Vector3 hi = FromBt(aabbMax);
        // Takes the farther face on each axis, which works for origins inside and outside the
        // bounds. With origin.x = 10 and bounds from -50 to 200 the distances are 60 and 190, so
        // 190 is used.
        const Vector3 far{std::max(std::fabs(origin.x - lo.x), std::fabs(origin.x - hi.x)),
                          std::max(std::fabs(origin.y - lo.y), std::fabs(origin.y - hi.y)),
                          std::max(std::fabs(origin.z - lo.z), std::fabs(origin.z - hi.z))};
        reach = far.magnitude();
    }
    // The inflation lets a swept sphere's centre travel past the bounds by its radius. A reach of
    // 300 with radius 0.5 gives 301.5, which replaces an infinite maxDistance, while a maxDistance
    // of 150 is kept.
    segment.length = std::min(maxDistance, reach + inflate + kReachMargin);
    // Catches an origin or bounds that are infinite or NaN, which would otherwise give Bullet an
    // unusable end point.
    segment.valid = std::isfinite(segment.length) && segment.length > 0.0f;
    return segment;
}

/// Calls onObject(const btCollisionObject*) for every object whose bounds (grown by `inflate`
/// on every side) the segment crosses.
template <typename F>
struct RayCandidates final : btBroadphaseRayCallback
{
    // Fills the fields of the base class that Bullet's broadphase reads during a ray test, so they
    // must be set before rayTest is called. The two points must differ, since their difference is
    // normalized.
    RayCandidates(const btVector3& from, const btVector3& to, F& onObject) : _onObject(onObject)
    {
        const btVector3 delta = to - from;
        const btVector3 direction = delta.normalized();
        for (int i = 0; i < 3; ++i)
        {
            // A ray parallel to an axis has a zero component there; the large value stands for its
            // inverse and avoids dividing by zero.
            m_rayDirectionInverse[i] = direction[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f ? 1u : 0u;
        }
        // The unit direction dotted with the whole offset is the segment's length, so the box test
        // ends at the segment's end.
        m_lambda_max = direction.dot(delta);
    }

    bool process(const btBroadphaseProxy* proxy) override
    {
        _onObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }

private:
    F& _onObject;
};

template <typename F>
void ForEachObjectAlong(btCollisionWorld& world, const btVector3& from, const btVector3& to, float inflate,
                        F&& onObject)
{
    // The callback is held by reference, so the candidates object must not outlive this call.
    RayCandidates<F> candidates(from, to, onObject);
    const btVector3 grow(inflate, inflate, inflate);
    // Growing the boxes instead of sweeping a volume lets a thin ray stand in for a sphere: a box
    // that the centre line misses by 0.3 is still found with an inflation of 0.5. The exact test
    // afterwards removes false candidates.
    world.getBroadphase()->rayTest(from, to, candidates, -grow, grow);
}

template <typename F>
struct AabbCandidates final : btBroadphaseAabbCallback
{
    explicit AabbCandidates(F& onObject) : _onObject(onObject) {}

    bool process(const btBroadphaseProxy* proxy) override
    {
        _onObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }

private:
    F& _onObject;
};

template <typename F>
void ForEachObjectIn(btCollisionWorld& world, const btVector3& aabbMin, const btVector3& aabbMax,
                     F&& onObject)
{
    AabbCandidates<F> candidates(onObject);
    world.getBroadphase()->aabbTest(aabbMin, aabbMax, candidates);
}

RaycastHit MakeHit(const Segment& segment, const ColliderPart& part, const PartHit& partHit)
{
    RaycastHit hit;
    // The fraction runs from 0 at the origin to 1 at the segment's end: 0.25 on a length of 40
    // gives distance 10. It must be paired with the same segment that was cast, as clipping may
    // have made it shorter than maxDistance.
    hit.distance = partHit.fraction * segment.length;
    hit.point = segment.origin + segment.direction * hit.distance;
    hit.normal = FromBt(partHit.normal);
    hit.collider = part.collider;
    hit.triangleIndex = detail::TriangleIndexOf(part, partHit);
    return hit;
}

bool ByDistance(const RaycastHit& a, const RaycastHit& b)
{
    return a.distance < b.distance;
}

/// Calls onHit(const Segment&, const ColliderPart&, const PartHit&) with the nearest hit of
/// every accepted collider on the ray.
template <typename F>
void CastRayParts(const Vector3& origin, const Vector3& direction, float maxDistance, const Filter& filter,
                  F&& onHit)
{
    btCollisionWorld* world = QueryWorld();
    if (world == nullptr)
        return;
    const Segment segment = MakeSegment(*world, origin, direction, maxDistance, 0.0f);
    if (!segment.valid)
        return;
    const btVector3 from = ToBt(segment.origin);
    const btVector3 to = ToBt(segment.origin + segment.direction * segment.length);
    ForEachObjectAlong(*world, from, to, 0.0f, [&](const btCollisionObject* object) {
        detail::ForEachPart(object, [&](const ColliderPart& part) {
            // The filter runs first because it needs just a flag and a bit test, while the test
            // after it works on the part's geometry.
            if (!filter.Accepts(*part.collider))
                return;
            PartHit partHit;
            if (detail::RayTestPart(part, from, to, partHit))
                onHit(segment, part, partHit);
        });
    });
}

/// Calls onHit(const RaycastHit&) with the nearest hit of every accepted collider on the ray.
template <typename F>
void CastRay(const Vector3& origin, const Vector3& direction, float maxDistance, const Filter& filter,
             F&& onHit)
{
    CastRayParts(origin, direction, maxDistance, filter,
                 [&](const Segment& segment, const ColliderPart& part, const PartHit& partHit) {
                     onHit(MakeHit(segment, part, partHit));
                 });
}

bool RaycastNearest(const Vector3& origin, const Vector3& direction, RaycastHit* hitInfo, float maxDistance,
                    int layerMask, QueryTriggerInteraction interaction)
{
    // Only the nearest hit becomes a RaycastHit (its triangle index costs a lookup on terrains).
    Segment bestSegment;
    // The segment, part and hit are copied, because the callback's arguments do not live on after
    // it; partHit is a local of CastRayParts.
    ColliderPart bestPart;
    PartHit best;
    bool found = false;
    CastRayParts(origin, direction, maxDistance, MakeFilter(layerMask, interaction),
                 [&](const Segment& segment, const ColliderPart& part, const PartHit& partHit) {
                     // The strict comparison keeps the first part found when two are equally far.
                     if (!found || partHit.fraction * segment.length < best.fraction * bestSegment.length)
                     {
                         bestSegment = segment;
                         bestPart = part;
                         best = partHit;
                         found = true;
                     }
                 });
    // On a miss the caller's hitInfo is left as it was.
    if (found && hitInfo != nullptr)
        *hitInfo = MakeHit(bestSegment, bestPart, best);
    return found;
}

/// Sweeps a sphere and calls onHit(const RaycastHit&, bool startedInside) once per accepted
/// collider it meets. Colliders overlapping the sphere at the start come with startedInside.
template <typename F>
void CastSphere(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                const Filter& filter, F&& onHit)
{
    btCollisionWorld* world = QueryWorld();
    // Refuses negative and NaN radii; a radius of 0 is allowed.
    if (world == nullptr || !(radius >= 0.0f))
        return;
    // The radius goes in as inflation, so that a clipped sweep still reaches past the world's
    // bounds.
    const Segment segment = MakeSegment(*world, origin, direction, maxDistance, radius);
    if (!segment.valid)
        return;
    btSphereShape sphere(radius);
    const btVector3 from = ToBt(segment.origin);
    const btVector3 to = ToBt(segment.origin + segment.direction * segment.length);
    const btTransform fromPose(btQuaternion::getIdentity(), from);
    const btTransform toPose(btQuaternion::getIdentity(), to);
    ForEachObjectAlong(*world, from, to, radius, [&](const btCollisionObject* object) {
        detail::ForEachPart(object, [&](const ColliderPart& part) {
            if (!filter.Accepts(*part.collider))
                return;
            // Starting overlaps are settled before the sweep, because they have no meaningful
            // moment of first contact. Such a hit carries the collider and a normal facing back
            // along the sweep; its other fields keep their defaults. The return ensures that the
            // part is not swept and reported a second time.
            if (detail::OverlapsPart(*world, part, sphere, fromPose))
            {
                RaycastHit hit;
                hit.collider = part.collider;
                hit.normal = -segment.direction;
                onHit(hit, true);
                return;
            }
            PartHit partHit;
            if (!detail::SweepTestPart(part, sphere, fromPose, toPose, partHit))
                return;
            RaycastHit hit = MakeHit(segment, part, partHit);
            // MakeHit puts the point on the centre line, which for a sweep is where the sphere's
            // centre stops. It is replaced by the contact point, while distance stays the centre's
            // travel: fraction 0.3 of a 10-unit sweep is 3.
            hit.point = FromBt(partHit.point);
            onHit(hit, false);
        });
    });
}

/// Calls onCollider(Collider*) for every accepted collider touching `shape` at `pose`; stops
/// calling once onCollider returns false.
template <typename F>
void Overlap(const btCollisionShape& shape, const btTransform& pose, const Filter& filter, F&& onCollider)
{
    btCollisionWorld* world = QueryWorld();
    if (world == nullptr)
        return;
    btVector3 queryMin;
    btVector3 queryMax;
    shape.getAabb(pose, queryMin, queryMax);
    // The broadphase callback returns true for every object, so this flag ends the work instead:
    // once it is false, the remaining objects and parts are skipped without a test.
    bool more = true;
    ForEachObjectIn(*world, queryMin, queryMax, [&](const btCollisionObject* object) {
        if (!more)
            return;
        detail::ForEachPart(object, [&](const ColliderPart& part) {
            if (!more || !filter.Accepts(*part.collider))
                return;
            btVector3 partMin;
            btVector3 partMax;
            part.shape->getAabb(part.transform, partMin, partMax);
            // One object can hold several parts, and its bounds cover them together. Comparing the
            // boxes part by part drops those away from the query shape before the costlier overlap
            // test.
            if (!TestAabbAgainstAabb2(queryMin, queryMax, partMin, partMax))
                return;
            if (detail::OverlapsPart(*world, part, shape, pose))
                more = onCollider(part.collider);
        });
    });
}

/// A box query shape whose margin fits inside even a thin box.
struct QueryBox
{
    // Negative half extents are taken by their absolute value, so (-1, 2, 3) describes the same
    // box as (1, 2, 3).
    explicit QueryBox(const Vector3& halfExtents)
        : shape(btVector3(std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)))
    {
        const float thinnest =
            std::min({std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)});
        // Bullet keeps a box's core inside its surface by the margin, so a margin larger than a
        // half extent would turn the core inside out. A margin of 0.04 on a box whose thinnest
        // half extent is 0.01 is cut to 0.01.
        shape.setMargin(std::min(shape.getMargin(), thinnest));
    }

    btBoxShape shape;
};

int CollectInto(const btCollisionShape& shape, const btTransform& pose, std::span<Collider*> results,
                const Filter& filter)
{
    std::size_t count = 0;
    // Must come before the query, because the callback writes a result first and checks the space
    // afterwards.
    if (results.empty())
        return 0;
    Overlap(shape, pose, filter, [&](Collider* collider) {
        results[count++] = collider;
        // Returns false on filling the last slot, which ends the overlap before a write past the
        // buffer. Which colliders fit depends on the order of the broadphase, not on distance.
        return count < results.size();
    });
    return static_cast<int>(count);
}

std::vector<Collider*> CollectAll(const btCollisionShape& shape, const btTransform& pose,
                                  const Filter& filter)
{
    std::vector<Collider*> found;
    Overlap(shape, pose, filter, [&](Collider* collider) {
        found.push_back(collider);
        return true;
    });
    return found;
}

}

bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo, float maxDistance,
             int layerMask, QueryTriggerInteraction queryTriggerInteraction)
{
    return RaycastNearest(origin, direction, &hitInfo, maxDistance, layerMask, queryTriggerInteraction);
}

bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
             QueryTriggerInteraction queryTriggerInteraction)
{
    // The null pointer skips building a RaycastHit, and with it the triangle lookup.
    return RaycastNearest(origin, direction, nullptr, maxDistance, layerMask, queryTriggerInteraction);
}

bool Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance, int layerMask,
             QueryTriggerInteraction queryTriggerInteraction)
{
    return RaycastNearest(ray.origin, ray.direction, &hitInfo, maxDistance, layerMask,
                          queryTriggerInteraction);
}

bool Raycast(const Ray& ray, float maxDistance, int layerMask,
             QueryTriggerInteraction queryTriggerInteraction)
{
    return RaycastNearest(ray.origin, ray.direction, nullptr, maxDistance, layerMask,
                          queryTriggerInteraction);
}

bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hitInfo, int layerMask,
              QueryTriggerInteraction queryTriggerInteraction)
{
    const Vector3 delta = end - start;
    // The whole offset serves as direction, since MakeSegment normalizes it, and its length limits
    // the ray to the end point. Equal start and end points give a zero direction and so return
    // false.
    return RaycastNearest(start, delta, &hitInfo, delta.magnitude(), layerMask, queryTriggerInteraction);
}

std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                   int layerMask, QueryTriggerInteraction queryTriggerInteraction)
{
    std::vector<RaycastHit> hits;
    CastRay(origin, direction, maxDistance, MakeFilter(layerMask, queryTriggerInteraction),
            [&](const RaycastHit& hit) { hits.push_back(hit); });
    // Candidates arrive in broadphase order, so the sort is what puts the nearest first; hits at
    // equal distance may come in either order.
    std::sort(hits.begin(), hits.end(), ByDistance);
    return hits;
}

std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                   QueryTriggerInteraction queryTriggerInteraction)
{
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, queryTriggerInteraction);
}

int RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance, int layerMask,
                    QueryTriggerInteraction queryTriggerInteraction)
{
    // Also protects the callback below: with no slots, count would equal the size at 0 and count -
    // 1 would wrap around.
    if (results.empty())
        return 0;
    // Keeps the nearest results.size() hits sorted in the caller's buffer.
    std::size_t count = 0;
    CastRay(ray.origin, ray.direction, maxDistance, MakeFilter(layerMask, queryTriggerInteraction),
            [&](const RaycastHit& hit) {
                // Once the buffer is full its last entry is the farthest one kept, so a hit that
                // is not nearer can be dropped at once.
                if (count == results.size() && !(hit.distance < results[count - 1].distance))
                    return;
                // Opens a new slot while there is room, otherwise gives up the last one. With 2,
                // 5, 9 in a full buffer of three, a hit at 4 starts at slot 2, moves 5 there over
                // the 9, stops at slot 1, and leaves 2, 4, 5.
                std::size_t at = count < results.size() ? count++ : count - 1;
                while (at > 0 && hit.distance < results[at - 1].distance)
                {
                    results[at] = results[at - 1];
                    --at;
                }
                results[at] = hit;
            });
    return static_cast<int>(count);
}

bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hitInfo,
                float maxDistance, int layerMask, QueryTriggerInteraction queryTriggerInteraction)
{
    RaycastHit best;
    bool found = false;
    CastSphere(origin, radius, direction, maxDistance, MakeFilter(layerMask, queryTriggerInteraction),
               [&](const RaycastHit& hit, bool startedInside) {
                   // Colliders that the sphere already overlaps at the start are passed over here,
                   // whereas SphereCastAll returns them too.
                   if (startedInside)
                       return;
                   if (!found || hit.distance < best.distance)
                   {
                       best = hit;
                       found = true;
                   }
               });
    if (found)
        hitInfo = best;
    return found;
}

bool SphereCast(const Ray& ray, float radius, RaycastHit& hitInfo, float maxDistance, int layerMask,
                QueryTriggerInteraction queryTriggerInteraction)
{
    return SphereCast(ray.origin, radius, ray.direction, hitInfo, maxDistance, layerMask,
                      queryTriggerInteraction);
}

std::vector<RaycastHit> SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                      float maxDistance, int layerMask,
                                      QueryTriggerInteraction queryTriggerInteraction)
{
    std::vector<RaycastHit> hits;
    CastSphere(origin, radius, direction, maxDistance, MakeFilter(layerMask, queryTriggerInteraction),
               [&](const RaycastHit& hit, bool) { hits.push_back(hit); });
    // A stable sort, so hits with equal distance stay in the order they were found.
    std::stable_sort(hits.begin(), hits.end(), ByDistance);
    return hits;
}

std::vector<RaycastHit> SphereCastAll(const Ray& ray, float radius, float maxDistance, int layerMask,
                                      QueryTriggerInteraction queryTriggerInteraction)
{
    return SphereCastAll(ray.origin, radius, ray.direction, maxDistance, layerMask, queryTriggerInteraction);
}

std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, int layerMask,
                                     QueryTriggerInteraction queryTriggerInteraction)
{
    // The negated test also turns away NaN, before a Bullet sphere is made from the radius.
    if (!(radius >= 0.0f))
        return {};
    const btSphereShape sphere(radius);
    return CollectAll(sphere, btTransform(btQuaternion::getIdentity(), ToBt(position)),
                      MakeFilter(layerMask, queryTriggerInteraction));
}

int OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Collider*> results, int layerMask,
                          QueryTriggerInteraction queryTriggerInteraction)
{
    if (!(radius >= 0.0f))
        return 0;
    const btSphereShape sphere(radius);
    return CollectInto(sphere, btTransform(btQuaternion::getIdentity(), ToBt(position)), results,
                       MakeFilter(layerMask, queryTriggerInteraction));
}

bool CheckSphere(const Vector3& position, float radius, int layerMask,
                 QueryTriggerInteraction queryTriggerInteraction)
{
    Collider* first = nullptr;
    // A buffer of one slot makes the overlap stop at the first accepted collider, which is enough
    // for a yes or no. A negative radius counts 0 and gives false.
    return OverlapSphereNonAlloc(position, radius, std::span<Collider*>(&first, 1), layerMask,
                                 queryTriggerInteraction) > 0;
}

std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                  const Quaternion& orientation, int layerMask,
                                  QueryTriggerInteraction queryTriggerInteraction)
{
    const QueryBox box(halfExtents);
    // The orientation is normalized, so a quaternion whose length has drifted from 1 still gives a
    // pure rotation.
    return CollectAll(box.shape, ToBt(center, orientation.normalized()),
                      MakeFilter(layerMask, queryTriggerInteraction));
}

int OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents, std::span<Collider*> results,
                       const Quaternion& orientation, int layerMask,
                       QueryTriggerInteraction queryTriggerInteraction)
{
    const QueryBox box(halfExtents);
    // The count returned is at most results.size(), so a full buffer does not tell whether more
    // colliders touch the box.
    return CollectInto(box.shape, ToBt(center, orientation.normalized()), results,
                       MakeFilter(layerMask, queryTriggerInteraction));
}

}
