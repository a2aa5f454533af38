/*
 * Tests the other object's layer bit against the mask.
 */
#include "foundation/toolkit/TriggerEventsLayer.h"

#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace snowsling
{

bool TriggerEventsLayer::Accepts(const engine::Collider& other) const
{
    const auto mask = static_cast<std::uint32_t>(_layerMask.value);
    if (mask == 0)
        return true;
    // Keeps the shift within 0 to 31, beyond which it is undefined; layer 5 tests the value 32.
    const auto layer = static_cast<std::uint32_t>(other.gameObject().layer()) & 31u;
    return (mask & (1u << layer)) != 0;
}

}
