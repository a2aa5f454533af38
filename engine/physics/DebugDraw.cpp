/*
 * Turns debug shapes into line segments and passes them to a single sink shared by the process.
 * Ray and Sphere both go through Line, which drops the segment when no sink is set. The sink is a
 * plain pointer that is not owned, so it has to be removed with SetSink(nullptr) before it is
 * destroyed.
 */
#include "engine/physics/DebugDraw.h"

#include <cmath>

#include "engine/core/Statics.h"
#include "engine/math/Mathf.h"

namespace engine
{

namespace
{

struct DebugDrawStatics
{
    ILineSink* sink = nullptr;
};

ProcessState<DebugDrawStatics> gDebugDraw;

}

void DebugDraw::SetSink(ILineSink* sink)
{
    gDebugDraw->sink = sink;
}

ILineSink* DebugDraw::sink()
{
    return gDebugDraw->sink;
}

void DebugDraw::Line(const Vector3& from, const Vector3& to, const Color& color, float duration)
{
    if (gDebugDraw->sink != nullptr)
        gDebugDraw->sink->Line(DebugLine{from, to, color, duration});
}

void DebugDraw::Ray(const Vector3& start, const Vector3& direction, const Color& color, float duration)
{
    Line(start, start + direction, color, duration);
}

void DebugDraw::Sphere(const Vector3& center, float radius, const Color& color, float duration)
{
    // Line would drop the segments anyway; returning here saves the sines and cosines.
    if (gDebugDraw->sink == nullptr)
        return;
    // With 16 segments one step is 22.5 degrees.
    constexpr float kStep = 2.0f * Mathf::PI / static_cast<float>(kSphereSegments);
    for (int axis = 0; axis < 3; ++axis)
    {
        auto pointAt = [&](int i) {
            const float c = std::cos(kStep * static_cast<float>(i)) * radius;
            const float s = std::sin(kStep * static_cast<float>(i)) * radius;
            switch (axis)
            {
            case 0:
                return center + Vector3(0.0f, c, s);
            case 1:
                return center + Vector3(c, 0.0f, s);
            default:
                return center + Vector3(c, s, 0.0f);
            }
        };
        // The last segment ends at i + 1 = 16, a full turn, which closes the circle. One sphere
        // sends 3 x 16 = 48 lines.
        for (int i = 0; i < kSphereSegments; ++i)
            Line(pointAt(i), pointAt(i + 1), color, duration);
    }
}

}
