#pragma once

#include "events/ForwardTypes.h"
#include "events/IEvent.h"

namespace snowsling
{

/// A staged chest was opened. Raised only in the default form, so `chest` is always empty.
struct ChestCollectedEvent : IEvent
{
    /// Not owned.
    const ChestConfig* chest = nullptr;

    ChestCollectedEvent() = default;
    explicit ChestCollectedEvent(const ChestConfig* chest) : chest(chest) {}
};

}
