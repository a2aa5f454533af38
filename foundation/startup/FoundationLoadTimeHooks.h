#pragma once

namespace snowsling
{

/// Registers the foundation's load-time hooks with engine::StartupHooks:
/// - before the splash screen: Settings::ApplyLogSwitch (order -100, so outside developer mode
///   log output is off before the timer's first line), then StartupDiagnostics::BeforeSplashScreen;
/// - before the first scene loads: Settings::Init (order -100, so the developer log is open
///   before the timer's line), then StartupDiagnostics::BeforeSceneLoad (order 100);
/// - after the first scene has loaded: Settings::LateInit, then StartupDiagnostics::AfterSceneLoad
///   (order 100).
/// Calling it again registers nothing more. The services library registers its own hooks.
void RegisterFoundationLoadTimeHooks();

}
