/*
 * Ties the settings steps and the start-up timer's steps to three engine start-up stages. Within a
 * stage the lower order number runs first, so at each stage the settings step comes before the
 * timer's.
 */
#include "foundation/startup/FoundationLoadTimeHooks.h"

#include "engine/core/StartupHooks.h"
#include "foundation/settings/Settings.h"
#include "foundation/startup/StartupDiagnostics.h"

namespace snowsling
{

void RegisterFoundationLoadTimeHooks()
{
    using engine::StartupHooks;
    using engine::StartupStage;
    // First of all: log output follows developer mode before the timer's first line.
    StartupHooks::Register(StartupStage::BeforeSplashScreen, "Settings.ApplyLogSwitch",
                           &Settings::ApplyLogSwitch, -100);
    StartupHooks::Register(StartupStage::BeforeSplashScreen, "StartupDiagnostics.BeforeSplashScreen",
                           &StartupDiagnostics::BeforeSplashScreen, 0);
    // The gap between -100 and 100 lets a hook registered at order 0 for this stage run with the
    // options already read and still before the timer's step.
    StartupHooks::Register(StartupStage::BeforeSceneLoad, "Settings.Init", &Settings::Init, -100);
    StartupHooks::Register(StartupStage::BeforeSceneLoad, "StartupDiagnostics.BeforeSceneLoad",
                           &StartupDiagnostics::BeforeSceneLoad, 100);
    StartupHooks::Register(StartupStage::AfterSceneLoad, "Settings.LateInit", &Settings::LateInit, 0);
    StartupHooks::Register(StartupStage::AfterSceneLoad, "StartupDiagnostics.AfterSceneLoad",
                           &StartupDiagnostics::AfterSceneLoad, 100);
}

}
