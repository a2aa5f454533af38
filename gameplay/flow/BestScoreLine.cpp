/*
 * Checks for ground under the given position, then samples heights at even steps across x and
 * hands the points to the line renderer. A terrain found by the check supplies the heights;
 * otherwise a ray is cast for each point. A failed check or a missing renderer leaves the old line
 * in place.
 */
#include "gameplay/flow/BestScoreLine.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsQueries.h"
#include "engine/physics/Terrain.h"
#include "engine/render/LineRenderer.h"

namespace snowsling
{

void BestScoreLine::SetLineRenderer(engine::LineRenderer* lineRenderer)
{
    _lineRenderer = engine::Ref<engine::LineRenderer>(lineRenderer);
}

void BestScoreLine::UpdateLine(const engine::Vector3& position)
{
    if (!_lineRenderer)
        _lineRenderer = engine::Ref<engine::LineRenderer>(gameObject().GetComponent<engine::LineRenderer>());
    engine::LineRenderer* line = _lineRenderer.TryGet();

    // The sphere starts 0.5 above the position and travels 1.5 down, so its centre ends 1 below.
    const std::vector<engine::RaycastHit> hits = engine::Physics::SphereCastAll(
        position + engine::Vector3::up * 0.5f, 0.1f, engine::Vector3::down, 1.5f, _groundMask);
    if (hits.empty())
        return;
    const engine::Terrain* terrain = nullptr;
    for (const engine::RaycastHit& hit : hits)
    {
        if (hit.collider != nullptr)
            terrain = hit.collider->gameObject().GetComponent<engine::Terrain>();
        if (terrain != nullptr)
            break;
    }
    if (line == nullptr)
        return;

    // With 0.5 points per unit, count is 128 and step 2, giving 129 points from x = -128 to 128. A
    // count of 0 would divide by zero, so step is then 0 and one point is made.
    const int count = engine::Mathf::RoundToInt(_pointEveryUnits * static_cast<float>(WIDTH));
    const int step = count != 0 ? WIDTH / count : 0;
    std::vector<engine::Vector3> points;
    points.reserve(static_cast<std::size_t>(count > 0 ? count + 1 : 1));
    for (int i = 0; i <= count; ++i)
    {
        const float x = static_cast<float>(step * i - WIDTH / 2);
        engine::Vector3 point(x, position.y, position.z);
        if (terrain != nullptr)
        {
            // The sampled height is relative to the terrain, so the terrain's own y is added.
            point.y = terrain->SampleHeight(point) + terrain->transform().position().y;
        }
        else
        {
            engine::RaycastHit ground;
            // On a miss within 20 units the point keeps the given y.
            if (engine::Physics::Raycast(point, engine::Vector3::down, ground, 20.0f, _groundMask))
                point.y = ground.point.y;
        }
        points.push_back(point);
    }
    line->SetPositions(std::move(points));
}

}
