/*
 * Brings the game up in two stages and takes it down again. The constructor prepares the data
 * folder and its lock and stores the developer flag; Boot then seeds the random generator,
 * registers hooks and scenes and loads the boot scene. A caller must check folderReady() before
 * Boot(), since a failed constructor only writes to the error stream and returns.
 */
#include "app/GameBoot.h"

#include <ostream>
#include <string>

#include "content/Scenes.h"
#include "devtools/GameplayLogger.h"
#include "economy/EconomyLoadTimeHooks.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/storage/DataFolderLock.h"
#include "foundation/settings/Settings.h"
#include "foundation/startup/FoundationLoadTimeHooks.h"
#include "foundation/storage/LocalStorage.h"
#include "level/LevelLoadTimeHooks.h"
#include "services/ServicesLoadTimeHooks.h"

namespace snowsling::app
{

struct GameBoot::State
{
    std::optional<engine::DataFolderLock> lock;
    unsigned seed = 1;
};

GameBoot::GameBoot(const CommandLine& line, const char* prefix, std::ostream& err)
    : _state(std::make_unique<State>()), _prefix(prefix), _err(err)
{
    _state->seed = line.seed.value_or(1);
    engine::Application::SetPersistentDataPath(engine::Application::ResolvePersistentDataPath(line.dataDir));
    const std::string folder = engine::Application::persistentDataPath().string();
    if (!engine::Application::EnsurePersistentDataPath())
    {
        _err << _prefix << ": cannot create the data folder " << folder << "\n";
        return;
    }
    // One game per data folder, before anything opens a store in it: a second game would find
    // the stored preferences locked and lose what it stores.
    _state->lock.emplace(engine::DataFolderLock::Acquire(folder));
    const engine::DataFolderLock& lock = *_state->lock;
    // Only a folder in use by another game stops the start; any other failure to lock gives a
    // warning below and the game runs on.
    if (lock.outcome() == engine::DataFolderLock::Outcome::InUse)
    {
        _err << _prefix << ": the data folder " << folder << " is in use by another running game"
             << (lock.holderProcess() > 0 ? " (process " + std::to_string(lock.holderProcess()) + ")"
                                          : std::string())
             << "; quit that game first, or give this one another folder with --data-dir\n";
        return;
    }
    if (!lock.held())
        _err << _prefix << ": warning: " << lock.error() << "; running without a lock on the data folder\n";
    // Tests whether the option was given, not its value, so --no-dev gets here too and stores
    // false.
    if (line.dev)
        LocalStorage::SetBool(Settings::DEV_MODE_KEY, *line.dev);
    _folderReady = true;
}

// Defaulted here because unique_ptr needs the complete State to delete it.
GameBoot::~GameBoot() = default;

bool GameBoot::Boot()
{
    engine::Time::MarkStartup();
    // A seed above the int range wraps: 4294967295 becomes -1.
    engine::Random::InitState(static_cast<int>(_state->seed));
    GameplayLogger::Install();
    RegisterFoundationLoadTimeHooks();
    RegisterServicesLoadTimeHooks();
    RegisterEconomyLoadTimeHooks();
    RegisterLevelLoadTimeHooks();
    RegisterGameScenes();
    // The hooks and scenes must be registered before this call, which runs the hooks and loads the
    // boot scene.
    if (engine::StartupHooks::Boot(kBootSceneBuildIndex))
        return true;
    _err << _prefix << ": the boot scene did not load\n";
    return false;
}

void GameBoot::Shutdown()
{
    engine::Application::Shutdown();
    engine::ResetAllStatics();
    // The simulated clock is a local of the caller that dies before this object, so the engine has
    // to let go of it here, not in the destructor.
    engine::Clock::Set(nullptr);
}

}
