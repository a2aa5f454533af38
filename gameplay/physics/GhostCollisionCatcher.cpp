/*
 * Turns contact filtering on for a subtree of colliders while enabled, recording in _switchedOn
 * just those it changed, so that disabling leaves the others as they were.
 */
#include "gameplay/physics/GhostCollisionCatcher.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace snowsling
{

void GhostCollisionCatcher::OnEnable()
{
    for (engine::Collider* collider : gameObject().GetComponentsInChildren<engine::Collider>(true))
    {
        if (collider->dropPositiveSeparationContacts())
            continue;
        collider->SetDropPositiveSeparationContacts(true);
        _switchedOn.emplace_back(collider);
    }
}

void GhostCollisionCatcher::OnDisable()
{
    for (const engine::Ref<engine::Collider>& switched : _switchedOn)
    {
        // A collider destroyed in the meantime gives null and is skipped.
        if (engine::Collider* collider = switched.TryGet())
            collider->SetDropPositiveSeparationContacts(false);
    }
    _switchedOn.clear();
}

}
