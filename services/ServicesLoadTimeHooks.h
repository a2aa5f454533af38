#pragma once

namespace snowsling
{

/// Registers the services' load-time hooks with engine::StartupHooks: AudioManager::Initialize
/// before the first scene loads. Safe to call more than once (a hook registers once by name).
void RegisterServicesLoadTimeHooks();

}
