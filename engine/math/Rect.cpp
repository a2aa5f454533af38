/*
 * Maps points between a rectangle's own 0..1 coordinates and the space it lies in, and formats
 * rectangles as text. Both mappings work per axis between the same min and max edges, so they undo
 * each other inside a rectangle of positive size.
 */
#include "engine/math/Rect.h"

#include "engine/math/Mathf.h"

namespace engine
{

Vector2 Rect::NormalizedToPoint(const Rect& rectangle, Vector2 normalizedRectCoordinates)
{
    // For Rect(10, 20, 100, 50), the coordinates (0.5, 0.5) give (60, 45).
    return {Mathf::Lerp(rectangle.x, rectangle.xMax(), normalizedRectCoordinates.x),
            Mathf::Lerp(rectangle.y, rectangle.yMax(), normalizedRectCoordinates.y)};
}

Vector2 Rect::PointToNormalized(const Rect& rectangle, Vector2 point)
{
    return {Mathf::InverseLerp(rectangle.x, rectangle.xMax(), point.x),
            Mathf::InverseLerp(rectangle.y, rectangle.yMax(), point.y)};
}

std::string Rect::ToString() const
{
    std::string out = "(x:";
    out += Mathf::FormatFixed(x, 2);
    out += ", y:";
    out += Mathf::FormatFixed(y, 2);
    out += ", width:";
    out += Mathf::FormatFixed(width, 2);
    out += ", height:";
    out += Mathf::FormatFixed(height, 2);
    out += ")";
    return out;
}

}
