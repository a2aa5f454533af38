#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"

namespace engine
{
class LineRenderer;
}

namespace snowsling
{

/// The line drawn across the slope at the best distance, following the ground.
class BestScoreLine : public engine::Behaviour
{
public:
    /// The width across x that the line spans, centred on x = 0.
    static constexpr int WIDTH = 256;

    /// Redraws the line at `position`'s z, when there is ground under `position`; otherwise
    /// the line is left as it was.
    void UpdateLine(const engine::Vector3& position);

    void SetLineRenderer(engine::LineRenderer* lineRenderer);
    void SetGroundMask(engine::LayerMask mask) { _groundMask = mask; }

    float _pointEveryUnits = 0.5f;

private:
    engine::LayerMask _groundMask = engine::LayerMask(1);
    engine::Ref<engine::LineRenderer> _lineRenderer;
};

}
