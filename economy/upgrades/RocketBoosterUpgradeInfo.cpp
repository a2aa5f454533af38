/*
 * Holds a tier's rockets on their seats, lets them fly off as free bodies and brings them back.
 * Seats are local poses under the rockets' common parent, so they move with the car. Init captures
 * them lazily, and the seating, reset and exhaust methods call it first because they read the seat
 * list. DetachRockets leaves the seats untouched, which is what lets ResetRockets undo it.
 */
#include "economy/upgrades/RocketBoosterUpgradeInfo.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"

namespace snowsling
{

namespace
{
constexpr float kDetachedVelocityShare = 0.75f;
constexpr float kDetachImpulse = 1.0f;
const engine::Vector3 kExhaustOffset(0.0f, 0.0f, -0.5f);
}

void RocketBoosterUpgradeInfo::Init()
{
    // Once the parent is known the poses are not captured again; otherwise a reset after
    // DetachRockets would record the flying rockets' poses as their seats.
    if (_rocketsParent || _rockets.empty())
        return;
    engine::Rigidbody* first = _rockets.front().TryGet();
    if (first == nullptr)
        return;
    _rocketsParent = engine::Ref<engine::Transform>(first->transform().parent());
    // Both lists get one entry per rocket, so a dead rocket keeps a placeholder and the later
    // indices still match _rockets.
    _rocketsInitPositions.assign(_rockets.size(), engine::Vector3::zero);
    _rocketsInitRotations.assign(_rockets.size(), engine::Quaternion::identity);
    // The authored pose is the first seat, so a reset before any car tier gave its markers puts
    // the rockets back where they were built rather than on the parent's origin.
    for (std::size_t i = 0; i < _rockets.size(); ++i)
    {
        if (engine::Rigidbody* rocket = _rockets[i].TryGet())
        {
            _rocketsInitPositions[i] = rocket->transform().localPosition();
            _rocketsInitRotations[i] = rocket->transform().localRotation();
        }
    }
}

void RocketBoosterUpgradeInfo::SetInitialPositions(const std::vector<engine::Ref<engine::Transform>>& markers)
{
    if (_rockets.empty())
        return;
    Init();
    // Seats are used under `_rocketsParent`; a detached rocket has no parent of its own to measure by.
    const engine::Transform* parent = _rocketsParent.TryGet();
    // With 4 markers and 2 rockets, 2 seats move; with 2 markers and 3 rockets, the third keeps
    // its earlier seat, as does a rocket whose marker is gone. Markers change positions only, so
    // the rotations stay as built.
    const std::size_t count = std::min(markers.size(), _rocketsInitPositions.size());
    for (std::size_t i = 0; i < count; ++i)
    {
        const engine::Transform* marker = markers[i].TryGet();
        if (marker == nullptr)
            continue;
        _rocketsInitPositions[i] =
            parent != nullptr ? parent->InverseTransformPoint(marker->position()) : marker->position();
    }
    ResetRockets();
}

void RocketBoosterUpgradeInfo::ResetRockets()
{
    Init();
    engine::Transform* parent = _rocketsParent.TryGet();
    for (std::size_t i = 0; i < _rockets.size() && i < _rocketsInitPositions.size(); ++i)
    {
        engine::Rigidbody* rocket = _rockets[i].TryGet();
        if (rocket == nullptr)
            continue;
        // The local pose is overwritten below, so the world pose need not be kept. The body turns
        // kinematic before it is placed, so that physics no longer drives it from the seat.
        rocket->transform().SetParent(parent, false);
        rocket->SetKinematic(true);
        rocket->transform().SetLocalPositionAndRotation(_rocketsInitPositions[i], _rocketsInitRotations[i]);
    }
}

void RocketBoosterUpgradeInfo::DetachRockets(engine::Vector3 velocity)
{
    const engine::Vector3 up = transform().up();
    for (const engine::Ref<engine::Rigidbody>& rocketRef : _rockets)
    {
        engine::Rigidbody* rocket = rocketRef.TryGet();
        if (rocket == nullptr)
            continue;
        // Keeping the world pose makes the rocket leave from where it is seen.
        rocket->transform().SetParent(nullptr, true);
        // Must come before the velocity and the impulse, since a kinematic body does not respond
        // to forces. A car velocity of 20 leaves the rocket with 15, so it falls behind the car
        // while the impulse lifts it.
        rocket->SetKinematic(false);
        rocket->SetVelocity(velocity * kDetachedVelocityShare);
        rocket->AddForce(up * kDetachImpulse, engine::ForceMode::Impulse);
    }
}

void RocketBoosterUpgradeInfo::SetParticlesActive(bool value)
{
    Init();
    for (std::size_t i = 0; i < _particleSystems.size(); ++i)
    {
        engine::ParticleSystem* exhaust = _particleSystems[i].TryGet();
        if (exhaust == nullptr)
            continue;
        if (!value)
        {
            // Only emission ends; particles already in the air live out their time.
            exhaust->Stop(true, engine::ParticleSystemStopBehavior::StopEmitting);
            continue;
        }
        const engine::Vector3 seat =
            i < _rocketsInitPositions.size() ? _rocketsInitPositions[i] : engine::Vector3::zero;
        // A seat at (0.5, 1, 0) puts the effect at (0.5, 1, -0.5); an effect without a seat uses
        // the offset alone.
        exhaust->transform().SetLocalPosition(seat + kExhaustOffset);
        exhaust->Play();
    }
}

}
