#pragma once

#include <vector>

#include "economy/upgrades/UpgradeInfo.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine
{
class ParticleSystem;
class Rigidbody;
class Transform;
}

namespace snowsling
{

/// One tier of the rocket booster: the rockets (physics bodies) seated on the car, their exhaust
/// effects (one per rocket, never more), and each rocket's local seat under `_rocketsParent`.
///
/// Seats: Init records the parent of the first rocket and every rocket's local pose as its
/// first seat; SetInitialPositions moves the seats onto the car tier's markers. Game thread only.
class RocketBoosterUpgradeInfo : public UpgradeInfo
{
public:
    /// Seat i = marker i in the rockets' parent's local space (markers past the last rocket are
    /// ignored), then ResetRockets. Nothing without rockets.
    void SetInitialPositions(const std::vector<engine::Ref<engine::Transform>>& markers);
    /// Puts every rocket still alive back under `_rocketsParent`, kinematic, at its seat.
    void ResetRockets();
    /// Unparents every rocket, makes it dynamic with velocity x 0.75 and an impulse of 1 along
    /// this tier object's up direction.
    void DetachRockets(engine::Vector3 velocity);
    /// On: each exhaust effect moves half a unit behind its rocket's seat and plays. Off: they
    /// stop emitting, children included.
    void SetParticlesActive(bool value);

    const std::vector<engine::Vector3>& RocketSeats() const { return _rocketsInitPositions; }

    std::vector<engine::Ref<engine::ParticleSystem>> _particleSystems;
    std::vector<engine::Ref<engine::Rigidbody>> _rockets;

private:
    /// Once (skipped while `_rocketsParent` is known): the first rocket's parent and the seats.
    void Init();

    engine::Ref<engine::Transform> _rocketsParent;
    std::vector<engine::Vector3> _rocketsInitPositions;
    std::vector<engine::Quaternion> _rocketsInitRotations;
};

}
