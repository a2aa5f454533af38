#pragma once

#include "events/IEvent.h"

namespace snowsling
{

/// The vehicle's stopped state was set (also to the value it had, at a restart).
struct StopStateChangedEvent : IEvent
{
    bool stopped = false;
    /// True only for the stop at the finish line.
    bool finished = false;

    StopStateChangedEvent() = default;
    StopStateChangedEvent(bool stopped, bool finished) : stopped(stopped), finished(finished) {}
};

}
