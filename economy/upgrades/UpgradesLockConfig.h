#pragma once

#include <memory>
#include <vector>

#include "foundation/database/OverrideInfo.h"

namespace engine
{
class JsonReader;
}

namespace snowsling
{

class PrefsInt;

/// Which upgrade tracks stay locked until another track reaches a level. Nothing is stored:
/// the lock opens by itself when the required track reaches RequiredLevel() and closes again
/// when that track is reset below it.
class UpgradesLockConfig
{
public:
    const std::shared_ptr<PrefsInt>& RequiredUpgrade() const { return _requiredUpgrade; }
    /// Read anew at every call, so a remote value applies at once; 0 or less means no lock.
    int RequiredLevel() const { return _requiredLevel.Get(); }
    bool HideLocked() const { return _hideLocked.Get(); }

    /// `track` is one of the locked tracks.
    bool IsLockable(const PrefsInt& track) const;
    /// Lockable, a required track set, RequiredLevel() above 0 and the required track below it.
    bool IsLocked(const PrefsInt& track) const;

    std::shared_ptr<PrefsInt> _requiredUpgrade;
    OverrideInfoInt _requiredLevel;
    OverrideInfoBool _hideLocked;
    std::vector<std::shared_ptr<PrefsInt>> _lockedUpgrades;
};

/// Reads "_requiredUpgrade" and "_lockedUpgrades" as resource paths of upgrade tracks
/// ("Upgrades/Sled"), resolved to UpgradesManager's tracks (an unknown path is warned about and
/// left out), then "_requiredLevel" (OverrideInfoInt form) and "_hideLocked" (OverrideInfoBool).
void ReadAsset(const engine::JsonReader& reader, UpgradesLockConfig& config);

}
