#pragma once

namespace snowsling
{

/// The list of every event channel that has been used, so tests can empty them all.
/// Each channel adds its own reset at its first use; nothing here is for game code.
class EventBusRegistry
{
public:
    EventBusRegistry() = delete;

    /// Empties every channel used so far, as if it were new (no bindings, no pending
    /// sort). The list of channels itself survives, so a channel is never added twice.
    static void ResetAll();

    /// Adds a channel's reset. Adding the same function again has no effect.
    static void Add(void (*reset)());
};

}
