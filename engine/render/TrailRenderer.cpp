/*
 * Keeps a list of timed positions, oldest first, and is registered with RenderSystem between
 * OnEnable and OnDisable. RecordFrame drops aged points and then may append the current position;
 * AddPosition appends to the same list.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/text/Format.h"
#include "engine/render/RenderSystem.h"

namespace engine
{

Vector3 TrailRenderer::GetPosition(int index) const
{
    if (index < 0 || index >= positionCount())
    {
        Debug::LogError(
            Format("TrailRenderer.GetPosition: index {0} is outside 0..{1}", index, positionCount() - 1));
        return Vector3::zero;
    }
    return _points[static_cast<std::size_t>(index)].position;
}

std::vector<Vector3> TrailRenderer::GetPositions() const
{
    std::vector<Vector3> out;
    out.reserve(_points.size());
    for (const Point& p : _points)
        out.push_back(p.position);
    return out;
}

void TrailRenderer::AddPosition(const Vector3& position)
{
    _points.push_back({position, Time::timeAsDouble()});
}

Bounds TrailRenderer::bounds() const
{
    if (_points.empty())
        return Renderer::bounds();
    // Starts from a real point because a box started at the origin would stretch to include it.
    // The points are already in world space, so no transform is applied.
    Bounds box(_points.front().position, Vector3::zero);
    for (const Point& p : _points)
        box.Encapsulate(p.position);
    return box;
}

void TrailRenderer::OnEnable()
{
    Renderer::OnEnable();
    RenderSystem::Add(*this);
}

void TrailRenderer::OnDisable()
{
    Renderer::OnDisable();
    RenderSystem::Remove(*this);
}

void TrailRenderer::RecordFrame()
{
    const double now = Time::timeAsDouble();
    // Runs before the emitting check so that a stopped trail still fades out. With a time of 5, a
    // point born at 10 is kept at 15 and dropped after that.
    std::erase_if(_points, [&](const Point& p) { return now - p.birthTime > static_cast<double>(_time); });
    if (!_emitting)
        return;
    const Vector3 position = transform().position();
    // The empty test must come first, since back() needs at least one point.
    if (_points.empty() || Vector3::Distance(_points.back().position, position) >= _minVertexDistance)
        _points.push_back({position, now});
}

}
