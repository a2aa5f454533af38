#pragma once

#include "events/ForwardTypes.h"
#include "events/IEvent.h"

namespace snowsling
{

/// A new rider skin object was put on the player.
struct SkinChangedEvent : IEvent
{
    /// The new object (never the template); not owned, destroyed when the next skin is set.
    Skin* skin = nullptr;

    SkinChangedEvent() = default;
    explicit SkinChangedEvent(Skin* skin) : skin(skin) {}
};

}
