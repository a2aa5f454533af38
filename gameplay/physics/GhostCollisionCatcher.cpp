#include "gameplay/physics/GhostCollisionCatcher.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace snowsling
{

void GhostCollisionCatcher::OnEnable()
{
    for (engine::Collider* collider : gameObject().GetComponentsInChildren<engine::Collider>(true))
        collider->SetDropPositiveSeparationContacts(true);
}

}
