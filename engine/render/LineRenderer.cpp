/*
 * Edits a line's points by checked index, computes its width at a position along it, and builds
 * the world-space box around its points.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/core/text/Format.h"
#include "engine/math/Mathf.h"

namespace engine
{

void LineRenderer::SetPositionCount(int count)
{
    _positions.resize(static_cast<std::size_t>(std::max(count, 0)), Vector3::zero);
}

void LineRenderer::SetPosition(int index, const Vector3& position)
{
    if (index < 0 || index >= positionCount())
    {
        Debug::LogError(
            Format("LineRenderer.SetPosition: index {0} is outside 0..{1}", index, positionCount() - 1));
        return;
    }
    _positions[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const
{
    if (index < 0 || index >= positionCount())
    {
        Debug::LogError(
            Format("LineRenderer.GetPosition: index {0} is outside 0..{1}", index, positionCount() - 1));
        return Vector3::zero;
    }
    return _positions[static_cast<std::size_t>(index)];
}

float LineRenderer::WidthAt(float t) const
{
    // A curve replaces both end widths, but the multiplier applies either way: widths 1 and 3 with
    // multiplier 0.5 give 2 * 0.5 = 1 at t 0.5.
    if (_widthCurve.has_value())
        return _widthCurve->Evaluate(Mathf::Clamp01(t)) * _widthMultiplier;
    return Mathf::Lerp(_startWidth, _endWidth, t) * _widthMultiplier;
}

Bounds LineRenderer::bounds() const
{
    // Without points there is no front() to start from, so the base class's box is used.
    if (_positions.empty())
        return Renderer::bounds();
    const Transform& t = transform();
    auto world = [&](const Vector3& p) { return _useWorldSpace ? p : t.TransformPoint(p); };
    // Starting at the first point, not at a default box, keeps the world origin from being
    // enclosed by accident.
    Bounds box(world(_positions.front()), Vector3::zero);
    for (const Vector3& p : _positions)
        box.Encapsulate(world(p));
    return box;
}

}
