#pragma once

#include "engine/core/Behaviour.h"

namespace snowsling
{

/// Removes "ghost" contacts under its object: contact points that the physics step reports
/// while the two shapes are still apart (positive separation), which make a fast vehicle bump
/// on the seams between touching colliders.
///
/// Enabling switches Collider::SetDropPositiveSeparationContacts on for every collider on this
/// object and below, inactive ones included; colliders added later are not touched. Disabling
/// leaves the colliders as they are.
///
/// How this maps to a contact-modification callback: where an engine hands such a callback
/// every contact pair of its discrete and continuous passes on worker threads, ours filters
/// the points inside its own step, between collision detection and the solver, on the game
/// thread: a point of a marked collider whose separation is above 0 is removed from its
/// manifold, so it neither pushes nor is reported; separation 0 stays. Our continuous collision
/// makes no contact points, so the discrete pass is the only one. No callback is registered,
/// so there is nothing to unregister, and no game code runs during the step.
class GhostCollisionCatcher : public engine::Behaviour
{
public:
    void OnEnable() override;
};

}
