#pragma once

#include "events/BoosterState.h"
#include "events/IEvent.h"

namespace snowsling
{

/// The booster module stored a state (every store, also an unchanged one).
struct BoosterStateChangedEvent : IEvent
{
    BoosterState state = BoosterState::Unavailable;

    BoosterStateChangedEvent() = default;
    explicit BoosterStateChangedEvent(BoosterState state) : state(state) {}
};

}
