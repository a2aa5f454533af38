#pragma once

#include "engine/math/Vector3.h"

#include <string>

namespace engine
{

/// An axis-aligned box given by its centre and half-size (extents). Extents
/// are expected to be non-negative. Equality is approximate, like Vector3.
struct Bounds
{
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    /// size is the full edge lengths, not the half-size.
    constexpr Bounds(Vector3 centerValue, Vector3 size) : center(centerValue), extents(size * 0.5f) {}

    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr void SetSize(Vector3 value) { extents = value * 0.5f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    constexpr void SetMin(Vector3 value) { SetMinMax(value, max()); }
    constexpr void SetMax(Vector3 value) { SetMinMax(min(), value); }
    constexpr void SetMinMax(Vector3 minValue, Vector3 maxValue)
    {
        extents = (maxValue - minValue) * 0.5f;
        center = minValue + extents;
    }

    /// Grows the box to include point.
    void Encapsulate(Vector3 point);
    /// Grows the box to include bounds.
    void Encapsulate(const Bounds& bounds);
    /// Grows each full edge length by amount (half of it on each side).
    void Expand(float amount);
    void Expand(Vector3 amount);

    /// Inclusive of the faces.
    bool Contains(Vector3 point) const;
    /// True when the boxes overlap or touch.
    bool Intersects(const Bounds& bounds) const;
    /// The point of the box nearest to point; point itself when inside.
    Vector3 ClosestPoint(Vector3 point) const;
    /// Squared distance from point to the box; 0 inside.
    float SqrDistance(Vector3 point) const;
    /// Casts a ray (direction need not be normalised). On a hit, distance is
    /// the world-space distance along the ray to where it enters the box, or
    /// 0 when origin is inside. A zero direction hits only from inside.
    bool IntersectRay(Vector3 origin, Vector3 direction, float& distance) const;
    bool IntersectRay(Vector3 origin, Vector3 direction) const;

    /// "Center: (x, y, z), Extents: (x, y, z)" with two decimals.
    std::string ToString() const;

    friend constexpr bool operator==(const Bounds& a, const Bounds& b)
    {
        return a.center == b.center && a.extents == b.extents;
    }
};

}
