#pragma once

#include "events/IEvent.h"
#include "events/SerializableGuid.h"

namespace snowsling
{

/// A gift pickup was collected (after its CurrencyCollectableCollectedEvent).
struct GiftCollectableCollectedEvent : IEvent
{
    /// The pickup's persistent ID.
    SerializableGuid giftId;

    GiftCollectableCollectedEvent() = default;
    explicit GiftCollectableCollectedEvent(SerializableGuid giftId) : giftId(giftId) {}
};

}
