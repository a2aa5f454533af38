#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine
{
class Collider;
}

namespace snowsling
{

/// Removes "ghost" contacts under its object: contact points that the physics step reports
/// while the two shapes are still apart (positive separation), which make a fast vehicle bump
/// on the seams between touching colliders.
///
/// Enabling switches Collider::SetDropPositiveSeparationContacts on for every collider on this
/// object and below, inactive ones included; colliders added later are not touched. Disabling
/// ends the filtering it started: the colliders it switched on are switched off again (one that
/// was already dropping such points, by its own setting, keeps doing so).
///
/// How this maps to a contact-modification callback: where an engine hands such a callback
/// every contact pair of its discrete and continuous passes on worker threads, ours filters
/// the points inside its own step, between collision detection and the solver, on the game
/// thread: a point of a marked collider whose separation is above 0 is removed from its
/// manifold, so it neither pushes nor is reported; separation 0 stays. Our continuous collision
/// makes no contact points, so the discrete pass is the only one. No game code runs during the
/// step; switching the setting off is what unregistering the callback does there.
class GhostCollisionCatcher : public engine::Behaviour
{
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<engine::Ref<engine::Collider>> _switchedOn;
};

}
