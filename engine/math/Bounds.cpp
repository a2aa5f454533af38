/*
 * Implements growing, containment, distance and ray queries for a box stored as centre and
 * half-size. The queries work on the min and max corners derived from those two fields, and
 * SqrDistance and IntersectRay build on ClosestPoint and Contains.
 */
#include "engine/math/Bounds.h"

#include "engine/math/Mathf.h"

#include <cmath>
#include <utility>

namespace engine
{

void Bounds::Encapsulate(Vector3 point)
{
    SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
}

void Bounds::Encapsulate(const Bounds& bounds)
{
    // Two opposite corners are enough, because the box is axis-aligned and the others lie between
    // them on each axis.
    Encapsulate(bounds.center - bounds.extents);
    Encapsulate(bounds.center + bounds.extents);
}

void Bounds::Expand(float amount)
{
    float half = amount * 0.5f;
    extents += Vector3{half, half, half};
}

void Bounds::Expand(Vector3 amount)
{
    extents += amount * 0.5f;
}

bool Bounds::Contains(Vector3 point) const
{
    Vector3 lo = min();
    Vector3 hi = max();
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
           point.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& bounds) const
{
    Vector3 lo = min();
    Vector3 hi = max();
    Vector3 otherLo = bounds.min();
    Vector3 otherHi = bounds.max();
    return lo.x <= otherHi.x && hi.x >= otherLo.x && lo.y <= otherHi.y && hi.y >= otherLo.y &&
           lo.z <= otherHi.z && hi.z >= otherLo.z;
}

Vector3 Bounds::ClosestPoint(Vector3 point) const
{
    Vector3 lo = min();
    Vector3 hi = max();
    return {Mathf::Clamp(point.x, lo.x, hi.x), Mathf::Clamp(point.y, lo.y, hi.y),
            Mathf::Clamp(point.z, lo.z, hi.z)};
}

float Bounds::SqrDistance(Vector3 point) const
{
    return (ClosestPoint(point) - point).sqrMagnitude();
}

bool Bounds::IntersectRay(Vector3 origin, Vector3 direction, float& distance) const
{
    if (Contains(origin))
    {
        distance = 0.0f;
        return true;
    }
    // Unit length makes the slab parameters below world distances, whatever the caller's vector
    // length.
    Vector3 dir = Vector3::Normalize(direction);
    if (dir == Vector3::zero)
        return false;

    // Slab test: intersect the parameter intervals of the three axis slabs.
    Vector3 lo = min();
    Vector3 hi = max();
    // Starting at 0 rejects boxes behind the origin. For a box from -1 to 1 on each axis and
    // origin (-3, 0, 0), direction +x gives the interval 2..4 and distance 2; direction -x gives
    // -4..-2, so tExit falls below tEnter and the ray misses.
    float tEnter = 0.0f;
    float tExit = Mathf::Infinity;
    for (int axis = 0; axis < 3; ++axis)
    {
        float o = origin[axis];
        float d = dir[axis];
        // The ray barely moves along this axis, so it can hit only if the origin already lies
        // between the two faces. This also avoids dividing by zero.
        if (std::fabs(d) < 1e-12f)
        {
            if (o < lo[axis] || o > hi[axis])
                return false;
            continue;
        }
        float t0 = (lo[axis] - o) / d;
        float t1 = (hi[axis] - o) / d;
        if (t0 > t1)
            std::swap(t0, t1);
        tEnter = Mathf::Max(tEnter, t0);
        tExit = Mathf::Min(tExit, t1);
        if (tEnter > tExit)
            return false;
    }
    distance = tEnter;
    return true;
}

bool Bounds::IntersectRay(Vector3 origin, Vector3 direction) const
{
    float distance = 0.0f;
    return IntersectRay(origin, direction, distance);
}

std::string Bounds::ToString() const
{
    return "Center: " + center.ToString() + ", Extents: " + extents.ToString();
}

}
