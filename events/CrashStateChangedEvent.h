/*
 * Carries a crash flag by value to the handlers of this event type.
 */
#pragma once

#include "events/IEvent.h"

namespace snowsling
{

/// The vehicle's crash state changed.
struct CrashStateChangedEvent : IEvent
{
    bool crashed = false;

    // Leaves `crashed` false, so `Raise<CrashStateChangedEvent>()` reports not crashed.
    CrashStateChangedEvent() = default;
    explicit CrashStateChangedEvent(bool crashed) : crashed(crashed) {}
};

}
