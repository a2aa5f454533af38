/*
 * Keeps a process-wide list of named installers and, when a level scope is configured, registers
 * the level's controller and runs the installers on the same builder. An installer added after
 * that point reaches only scopes configured later.
 */
#include "gameplay/levels/LevelLifetimeScope.h"

#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/di/ContainerBuilder.h"
#include "gameplay/levels/LevelController.h"

namespace snowsling
{
namespace
{

struct NamedInstaller
{
    std::string name;
    engine::Installer installer;
};

engine::ProcessState<std::vector<NamedInstaller>> gLevelInstallers;

}

void LevelLifetimeScope::RegisterLevelInstaller(std::string name, engine::Installer installer)
{
    std::vector<NamedInstaller>& installers = gLevelInstallers.Get();
    for (const NamedInstaller& existing : installers)
    {
        // The first installer under a name wins; a different one with the same name is dropped.
        if (existing.name == name)
            return;
    }
    installers.push_back({std::move(name), std::move(installer)});
}

void LevelLifetimeScope::SetLevelController(LevelController* levelController)
{
    _levelController = levelController;
}

void LevelLifetimeScope::Configure(engine::ContainerBuilder& builder)
{
    if (!_levelController)
        _levelController = gameObject().GetComponent<LevelController>();
    // Without a controller the error is logged and the installers still run, so they can't count
    // on one being registered.
    if (LevelController* levelController = _levelController.TryGet())
        builder.RegisterComponent(*levelController);
    else
        engine::Debug::LogError("LevelLifetimeScope on '" + gameObject().name() +
                                "' has no level controller");
    // A copy: an installer that registers another one must not grow the list being walked.
    const std::vector<NamedInstaller> installers = gLevelInstallers.Get();
    for (const NamedInstaller& entry : installers)
    {
        // An empty installer is skipped, though its name stays taken.
        if (entry.installer)
            entry.installer(builder);
    }
}

}
