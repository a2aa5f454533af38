/*
 * Loads the upgrade tracks into one process-wide record and hands out shared pointers to them. The
 * accessors and TrackAt go through Loaded, which runs Init if nothing has done so yet; calling
 * Init again loads the tracks anew.
 */
#include "economy/upgrades/UpgradesManager.h"

#include <string>

#include "economy/upgrades/BoosterPrefsInt.h"
#include "economy/upgrades/SoftUpgradePrefsInt.h"
#include "engine/assets/Resources.h"
#include "engine/core/Statics.h"

namespace snowsling
{

namespace
{

struct Tracks
{
    // Kept apart from the pointers because a null track is a valid outcome: a failed load is not
    // tried again by the accessors.
    bool loaded = false;
    std::shared_ptr<SoftUpgradePrefsInt> slingshot;
    std::shared_ptr<SoftUpgradePrefsInt> sled;
    std::shared_ptr<SoftUpgradePrefsInt> income;
    std::shared_ptr<BoosterPrefsInt> booster;
};

engine::ProcessState<Tracks> g_tracks;

template <class T>
std::shared_ptr<T> LoadTrack(std::string_view path)
{
    std::shared_ptr<T> track = engine::Resources::Load<T>(path);
    // The name is what follows the last slash, so "Upgrades/Sled" becomes "Sled"; a path without a
    // slash is used whole, because npos + 1 wraps to 0.
    if (track)
        track->SetName(std::string(path.substr(path.rfind('/') + 1)));
    return track;
}

Tracks& Loaded()
{
    if (!g_tracks->loaded)
        UpgradesManager::Init();
    return *g_tracks;
}

}

void UpgradesManager::Init()
{
    Tracks& tracks = *g_tracks;
    // Set before loading, so an accessor called during a load returns what is there so far instead
    // of entering Init again.
    tracks.loaded = true;
    tracks.slingshot = LoadTrack<SoftUpgradePrefsInt>(SLINGSHOT_PATH);
    tracks.sled = LoadTrack<SoftUpgradePrefsInt>(SLED_PATH);
    tracks.income = LoadTrack<SoftUpgradePrefsInt>(INCOME_PATH);
    tracks.booster = LoadTrack<BoosterPrefsInt>(BOOSTER_PATH);
}

std::shared_ptr<SoftUpgradePrefsInt> UpgradesManager::Slingshot()
{
    return Loaded().slingshot;
}

std::shared_ptr<SoftUpgradePrefsInt> UpgradesManager::Sled()
{
    return Loaded().sled;
}

std::shared_ptr<SoftUpgradePrefsInt> UpgradesManager::Income()
{
    return Loaded().income;
}

std::shared_ptr<BoosterPrefsInt> UpgradesManager::Booster()
{
    return Loaded().booster;
}

std::shared_ptr<UpgradePrefsInt> UpgradesManager::TrackAt(std::string_view path)
{
    const std::optional<std::string> key = engine::Resources::NormalizePath(path);
    if (!key)
        return nullptr;
    // Fetched after the path check, so a path that cannot be normalized does not cause a load.
    Tracks& tracks = Loaded();
    if (*key == SLINGSHOT_PATH)
        return tracks.slingshot;
    if (*key == SLED_PATH)
        return tracks.sled;
    if (*key == INCOME_PATH)
        return tracks.income;
    if (*key == BOOSTER_PATH)
        return tracks.booster;
    return nullptr;
}

}
