#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine
{
class Transform;
}

namespace snowsling
{

/// The finish line of a level and its effects: confetti on the ground around the vehicle,
/// fireworks above it, and a finish-line material that glows from where the vehicle crossed.
class LevelFinish
{
public:
    /// Collects the finish effects among root's children.
    void Init(engine::Transform& root);
    /// Stops the glow and resets the finish-line material.
    void Restart();
    /// The vehicle crossed the finish at position.
    void Play(const engine::Vector3& position);
    /// World z of the finish line (0 without one).
    float Position() const;

    void SetFinishLine(engine::Transform* finishLine);

private:
    engine::Ref<engine::Transform> _finishline;
};

}
