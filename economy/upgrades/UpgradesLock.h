#pragma once

#include <memory>
#include <string_view>

namespace snowsling
{

class PrefsInt;
class UpgradesLockConfig;

/// The one optional lock of the upgrade tracks, from the asset "Upgrades/UpgradesLockConfig".
/// Without the asset nothing is ever locked (one warning for the whole process).
struct UpgradesLock
{
    static constexpr std::string_view CONFIG_PATH = "Upgrades/UpgradesLockConfig";

    /// The asset, loaded on the first call; null when there is none, and from then on without
    /// trying again. The first miss logs "[UpgradesLock] No config at
    /// Resources/Upgrades/UpgradesLockConfig, lock disabled".
    static std::shared_ptr<UpgradesLockConfig> Config();
    /// False without a config; else the config's IsLocked.
    static bool IsLocked(const PrefsInt& track);
};

}
