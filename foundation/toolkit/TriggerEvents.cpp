/*
 * Lets a contact through when no tag is set or tags match.
 */
#include "foundation/toolkit/TriggerEvents.h"

#include "engine/physics/Collider.h"

namespace snowsling
{

bool TriggerEvents::Accepts(const engine::Collider& other) const
{
    return _tag.empty() || other.CompareTag(_tag);
}

}
