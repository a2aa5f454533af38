#pragma once

namespace snowsling
{

/// Registers the economy's load-time hooks with engine::StartupHooks: UpgradesManager::Init
/// before the first scene loads. Safe to call more than once (a hook registers once by name).
void RegisterEconomyLoadTimeHooks();

}
