#pragma once

namespace snowsling
{

/// Registers the level content's load-time hooks: before the first scene loads, the physics
/// layer table is applied and the level files' entity builders are registered, so the first
/// level can be built.
void RegisterLevelLoadTimeHooks();

}
