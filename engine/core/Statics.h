#pragma once

namespace engine
{

/// Resets every process-wide state of the engine: unloads every scene (running the
/// objects' disable and destroy callbacks), then clears the loop, time, clocks,
/// logging, culture, random state, templates and application settings, and finally
/// runs every reset registered with RegisterStaticReset, in registration order.
/// Tests call this between cases so they can run in any order.
void ResetAllStatics();

/// Adds a reset function for a library above the core (physics, assets, ...).
/// Registering the same function again has no effect; the list itself survives resets.
void RegisterStaticReset(void (*reset)());

}
