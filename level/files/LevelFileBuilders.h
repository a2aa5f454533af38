#pragma once

namespace snowsling
{

/// Registers the generic entity types of level files (a later step registers content types
/// the same way, next to their components):
/// - "Group": an empty object that holds children.
/// - "Marker": a named point (spawn points, camera targets); no params.
/// - "Box": a static box collider. params: "size" [x, y, z] (required, every edge > 0),
///   "layer" (default "Default"), "surface" (optional), "trigger" (default false).
/// - "Trigger": a trigger box with an InteractionTrigger. params: "size" (required), "layer"
///   (default "Trigger"), "mask": layer names it reacts to (default ["Player"]). Events
///   "Entered", "Exited"; operations "Show", "Hide" (switch the volume on and off).
/// Every type also has the operations "Activate" and "Deactivate". Idempotent.
void RegisterLevelFileBuilders();

}
