#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine
{

/// One debug line segment. duration 0 means "this frame only".
struct DebugLine
{
    Vector3 from;
    Vector3 to;
    Color color = Color::white;
    float duration = 0.0f;
};

/// Receives debug lines (a renderer, a recording test, a tool).
class ILineSink
{
public:
    virtual ~ILineSink() = default;
    virtual void Line(const DebugLine& line) = 0;
};

/// Debug drawing for tools and diagnostics. Without a sink (headless, the default) every call
/// does nothing. Shapes reach the sink as line segments.
struct DebugDraw
{
    static void Line(const Vector3& from, const Vector3& to, const Color& color = Color::white,
                     float duration = 0.0f);
    /// A segment from start to start + direction (direction is not normalised).
    static void Ray(const Vector3& start, const Vector3& direction, const Color& color = Color::white,
                    float duration = 0.0f);
    /// Three great circles (around x, y and z) of kSphereSegments segments each.
    static void Sphere(const Vector3& center, float radius, const Color& color = Color::white,
                       float duration = 0.0f);

    static constexpr int kSphereSegments = 16;

    /// Not owned; null removes it. Reset by ResetAllStatics.
    static void SetSink(ILineSink* sink);
    static ILineSink* sink();
};

}
