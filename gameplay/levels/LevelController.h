#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "events/SerializableGuid.h"
#include "gameplay/levels/LevelFinish.h"

namespace engine
{
class Transform;
}

namespace snowsling
{

/// The root of a loaded level: where the slingshot stands, where the finish line is, how wide
/// the playable area is, how far the cameras draw, which car the level gives and which level it
/// is. Owns the level's finish effects.
///
/// Whoever builds the level (the level files) sets the fields and the slingshot point before the
/// level wakes; Awake collects the finish effects among the root's children.
class LevelController : public engine::Behaviour
{
public:
    /// Half-width of the playable area across x.
    float Width = 256.0f;
    /// Far clip distance of every game camera.
    float RenderDistance = 1000.0f;
    /// The catalogue ID of the car this level gives the player; none keeps the player's own.
    std::optional<int> Car;
    /// Identity of the level for per-level saved state.
    SerializableGuid ID;
    /// The level's display name (the file's "name"); not used by the run flow.
    std::string Name;

    /// The slingshot's world position, or the zero vector when no point is set.
    engine::Vector3 SlingshotPosition() const;
    /// World z of the finish line.
    float FinishPosition() const;

    void SetSlingshotPoint(engine::Transform* point);
    void SetFinishLine(engine::Transform* finishLine);
    /// Forward distances of the mini-mission checkpoints, in order.
    void SetCheckpoints(std::vector<float> checkpoints) { _checkPoints = std::move(checkpoints); }
    const std::vector<float>& Checkpoints() const { return _checkPoints; }

    /// Resets the finish effects.
    void Restart();
    /// Plays the finish effects where the vehicle crossed.
    void Finish(const engine::Vector3& position);
    /// i + 1 for the first checkpoint i whose distance is greater than `distance`, else the
    /// number of checkpoints (0 without checkpoints).
    int GetMiniMissionIndex(float distance) const;

    LevelFinish& FinishFX() { return _levelFinishFX; }

protected:
    void Awake() override;

private:
    engine::Ref<engine::Transform> _slingshotPosition;
    LevelFinish _levelFinishFX;
    std::vector<float> _checkPoints;
};

}
