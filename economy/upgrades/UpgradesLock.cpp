/*
 * Answers whether a track is locked by asking a config that is looked up once and then kept in
 * process-wide state.
 */
#include "economy/upgrades/UpgradesLock.h"

#include "economy/upgrades/UpgradesLockConfig.h"
#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/core/Statics.h"

namespace snowsling
{

namespace
{

struct LockState
{
    std::shared_ptr<UpgradesLockConfig> config;
    bool loaded = false;
};

engine::ProcessState<LockState> g_lock;

}

std::shared_ptr<UpgradesLockConfig> UpgradesLock::Config()
{
    LockState& state = *g_lock;
    if (!state.loaded)
    {
        // Set before the load, so a miss is not retried and a nested call during loading returns
        // null instead of loading again.
        state.loaded = true;
        state.config = engine::Resources::TryLoad<UpgradesLockConfig>(CONFIG_PATH);
        if (!state.config)
            engine::Debug::LogWarning(
                "[UpgradesLock] No config at Resources/Upgrades/UpgradesLockConfig, lock disabled");
    }
    return state.config;
}

bool UpgradesLock::IsLocked(const PrefsInt& track)
{
    const std::shared_ptr<UpgradesLockConfig> config = Config();
    return config && config->IsLocked(track);
}

}
