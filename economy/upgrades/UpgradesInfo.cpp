/*
 * Copies the current track levels out of UpgradesManager into plain integers, which ToDictionary
 * then hands out under string keys.
 */
#include "economy/upgrades/UpgradesInfo.h"

#include <memory>

#include "economy/upgrades/BoosterPrefsInt.h"
#include "economy/upgrades/SoftUpgradePrefsInt.h"
#include "economy/upgrades/UpgradesManager.h"

namespace snowsling
{

namespace
{

template <class T>
int LevelOf(const std::shared_ptr<T>& track)
{
    return track ? track->Value() : 0;
}

}

UpgradesInfo::UpgradesInfo()
    : Slingshot(LevelOf(UpgradesManager::Slingshot())), Sled(LevelOf(UpgradesManager::Sled())),
      Income(LevelOf(UpgradesManager::Income())), Booster(LevelOf(UpgradesManager::Booster()))
{
}

std::map<std::string, int> UpgradesInfo::ToDictionary() const
{
    // Two keys differ from their fields: Sled goes out as "carLevel" and Booster as "rocketLevel".
    return {{"slingLevel", Slingshot}, {"carLevel", Sled}, {"incomeLevel", Income}, {"rocketLevel", Booster}};
}

}
