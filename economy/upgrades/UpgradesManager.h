#pragma once

#include <memory>
#include <string_view>

namespace snowsling
{

class BoosterPrefsInt;
class SoftUpgradePrefsInt;
class UpgradePrefsInt;

/// The four upgrade tracks, loaded from their resource paths by Init (a load-time hook that runs
/// before the first scene loads; see RegisterEconomyLoadTimeHooks) or by the first access. Each
/// is the one shared asset of its path, named after its file ("Slingshot"). A track whose asset
/// fails to load is null (the load has logged why). Process-wide; game thread only.
struct UpgradesManager
{
    static constexpr std::string_view SLINGSHOT_PATH = "Upgrades/Slingshot";
    static constexpr std::string_view SLED_PATH = "Upgrades/Sled";
    static constexpr std::string_view INCOME_PATH = "Upgrades/Income";
    static constexpr std::string_view BOOSTER_PATH = "Upgrades/Booster";

    static void Init();

    static std::shared_ptr<SoftUpgradePrefsInt> Slingshot();
    static std::shared_ptr<SoftUpgradePrefsInt> Sled();
    static std::shared_ptr<SoftUpgradePrefsInt> Income();
    static std::shared_ptr<BoosterPrefsInt> Booster();

    /// The track of the resource path `path` (one of the four), or null.
    static std::shared_ptr<UpgradePrefsInt> TrackAt(std::string_view path);
};

}
