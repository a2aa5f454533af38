#pragma once

#include "engine/math/Vector2.h"

#include <string>

namespace engine
{

/// An axis-aligned 2D rectangle given by its corner (x, y) and size. y grows
/// upwards. xMin is x and xMax is x + width (likewise for y), so a negative
/// size puts xMax below xMin and Contains/Overlaps then find nothing.
/// Equality is exact.
struct Rect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float xValue, float yValue, float widthValue, float heightValue)
        : x(xValue), y(yValue), width(widthValue), height(heightValue)
    {
    }
    constexpr Rect(Vector2 position, Vector2 size)
        : x(position.x), y(position.y), width(size.x), height(size.y)
    {
    }

    static const Rect zero;

    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax)
    {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    constexpr void Set(float newX, float newY, float newWidth, float newHeight)
    {
        x = newX;
        y = newY;
        width = newWidth;
        height = newHeight;
    }

    constexpr Vector2 position() const { return {x, y}; }
    constexpr void SetPosition(Vector2 value)
    {
        x = value.x;
        y = value.y;
    }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr void SetSize(Vector2 value)
    {
        width = value.x;
        height = value.y;
    }
    constexpr Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
    /// Moves the rectangle so its centre is value; the size is kept.
    constexpr void SetCenter(Vector2 value)
    {
        x = value.x - width / 2.0f;
        y = value.y - height / 2.0f;
    }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }
    /// Setting a min or max edge moves that edge only; the opposite edge stays.
    constexpr void SetMin(Vector2 value)
    {
        SetXMin(value.x);
        SetYMin(value.y);
    }
    constexpr void SetMax(Vector2 value)
    {
        SetXMax(value.x);
        SetYMax(value.y);
    }

    constexpr float xMin() const { return x; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMin() const { return y; }
    constexpr float yMax() const { return y + height; }
    constexpr void SetXMin(float value)
    {
        float oldMax = xMax();
        x = value;
        width = oldMax - x;
    }
    constexpr void SetXMax(float value) { width = value - x; }
    constexpr void SetYMin(float value)
    {
        float oldMax = yMax();
        y = value;
        height = oldMax - y;
    }
    constexpr void SetYMax(float value) { height = value - y; }

    /// Inclusive at the min edges, exclusive at the max edges.
    constexpr bool Contains(Vector2 point) const
    {
        return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
    }
    /// True when the interiors overlap; touching edges do not count.
    constexpr bool Overlaps(const Rect& other) const
    {
        return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() &&
               other.yMin() < yMax();
    }

    /// The point at normalised coordinates (0..1 each, clamped) inside the rectangle.
    static Vector2 NormalizedToPoint(const Rect& rectangle, Vector2 normalizedRectCoordinates);
    /// Normalised coordinates of point, clamped to 0..1.
    static Vector2 PointToNormalized(const Rect& rectangle, Vector2 point);

    /// "(x:x.xx, y:y.yy, width:w.ww, height:h.hh)", invariant culture.
    std::string ToString() const;

    friend constexpr bool operator==(const Rect& a, const Rect& b) = default;
};

inline constexpr Rect Rect::zero{0.0f, 0.0f, 0.0f, 0.0f};

}
