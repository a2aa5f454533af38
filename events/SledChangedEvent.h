#pragma once

#include "events/ForwardTypes.h"
#include "events/IEvent.h"

namespace snowsling
{

/// A new car object was put on the player (at every restart).
struct SledChangedEvent : IEvent
{
    /// The new object (never the template); not owned, destroyed at the next restart.
    Sled* sled = nullptr;

    SledChangedEvent() = default;
    explicit SledChangedEvent(Sled* sled) : sled(sled) {}
};

}
