#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/di/IInstaller.h"
#include "engine/di/LifetimeScope.h"

namespace snowsling
{

class LevelController;

/// The scope of one loaded level, a child of the game scene's root scope. It registers the
/// level's controller and whatever the level-scope installers add: libraries above gameplay
/// (the level's persistence services) register an installer once, and every level scope built
/// afterwards runs it, so gameplay never names them.
class LevelLifetimeScope : public engine::LifetimeScope
{
public:
    /// Adds an installer that every level scope built from now on runs, after registering the
    /// level controller, in the order added. A name already added is ignored, so a library's
    /// registration may run twice. Process-wide; ResetAllStatics drops them.
    static void RegisterLevelInstaller(std::string name, engine::Installer installer);

    /// Set by whoever builds the level, before the scope builds; without it the controller on
    /// the scope's own object is taken.
    void SetLevelController(LevelController* levelController);

protected:
    void Configure(engine::ContainerBuilder& builder) override;

private:
    engine::Ref<LevelController> _levelController;
};

}
