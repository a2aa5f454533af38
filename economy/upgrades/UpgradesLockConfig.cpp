/*
 * Decides whether a track is locked by comparing another track's level with a required one.
 * Reading the asset turns paths into UpgradesManager's own track objects, and the later checks
 * depend on that identity.
 */
#include "economy/upgrades/UpgradesLockConfig.h"

#include <algorithm>
#include <string>

#include "economy/upgrades/UpgradePrefsInt.h"
#include "economy/upgrades/UpgradesManager.h"
#include "engine/assets/JsonReader.h"

namespace snowsling
{

bool UpgradesLockConfig::IsLockable(const PrefsInt& track) const
{
    // Compares addresses, not names or values: another object with the same content would not
    // count as locked.
    return std::any_of(_lockedUpgrades.begin(), _lockedUpgrades.end(),
                       [&track](const std::shared_ptr<PrefsInt>& locked) { return locked.get() == &track; });
}

bool UpgradesLockConfig::IsLocked(const PrefsInt& track) const
{
    if (!IsLockable(track) || !_requiredUpgrade)
        return false;
    // Read once, so both tests below use the same number. With 5 required, level 4 locks and level
    // 5 opens.
    const int required = RequiredLevel();
    return required > 0 && _requiredUpgrade->Value() < required;
}

namespace
{

std::shared_ptr<PrefsInt> ResolveTrack(const engine::JsonReader& at)
{
    std::string path;
    if (!at.ReadValue(path))
        return nullptr;
    // This may trigger the loading of the tracks, since TrackAt loads them on first use.
    std::shared_ptr<UpgradePrefsInt> track = UpgradesManager::TrackAt(path);
    if (!track)
        at.Warn("names no upgrade track of UpgradesManager");
    return track;
}

}

void ReadAsset(const engine::JsonReader& reader, UpgradesLockConfig& config)
{
    if (reader.Has("_requiredUpgrade"))
    {
        const auto& member = reader.json()["_requiredUpgrade"];
        config._requiredUpgrade = ResolveTrack(reader.Member(member, "_requiredUpgrade"));
    }
    if (reader.Has("_lockedUpgrades"))
    {
        const auto& list = reader.json()["_lockedUpgrades"];
        if (!list.is_array())
            reader.Member(list, "_lockedUpgrades").WrongType("a list of track paths");
        else
        {
            // The asset's list replaces the earlier one; a value that is not a list leaves it
            // untouched. Unresolved entries are skipped, so no nulls are added.
            config._lockedUpgrades.clear();
            for (std::size_t i = 0; i < list.size(); ++i)
                if (auto track = ResolveTrack(reader.Member(list, "_lockedUpgrades").Element(list[i], i)))
                    config._lockedUpgrades.push_back(std::move(track));
        }
    }
    reader.Read("_requiredLevel", config._requiredLevel);
    reader.Read("_hideLocked", config._hideLocked);
}

}
