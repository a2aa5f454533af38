/*
 * Sells upgrade levels for coins, or for gems once no registered track can be bought with coins.
 * Init enters a track in a process-wide list, and UpdateCurrency walks that list to choose the
 * currency, stores it and signals it. Purchase charges in the stored currency and then calls
 * Upgrade, which runs UpdateCurrency again for the next purchase. The chosen currency and the gem
 * price belong to each track, while the list and the two cached currencies are shared.
 */
#include "economy/upgrades/SoftUpgradePrefsInt.h"

#include <algorithm>
#include <vector>

#include "economy/currencies/Currency.h"
#include "economy/currencies/CurrencyManager.h"
#include "economy/upgrades/UpgradesLock.h"
#include "engine/assets/JsonReader.h"
#include "engine/core/Debug.h"
#include "engine/core/Statics.h"
#include "foundation/database/DatabaseController.h"
#include "foundation/storage/LocalStorage.h"

namespace snowsling
{

namespace
{

// The list holds weak pointers, so registering does not keep a track alive; an expired entry stays
// in place and is skipped when it fails to lock.
struct SoftUpgradesState
{
    std::shared_ptr<Currency> softCurrency;
    std::shared_ptr<Currency> hardCurrency;
    /// Tracks registered by Init, in registration order.
    std::vector<std::weak_ptr<PrefsInt>> softUpgrades;
};

engine::ProcessState<SoftUpgradesState> g_softUpgrades;

/// The cached currency, looked up again while it is not found.
Currency* CachedCurrency(std::shared_ptr<Currency>& cache, std::string_view id)
{
    // A failed lookup leaves the cache empty, so a currency that becomes available later is still
    // found on a later call.
    if (!cache)
        CurrencyManager::TryGet(id, cache);
    return cache.get();
}

Currency* SoftCurrency()
{
    return CachedCurrency(g_softUpgrades->softCurrency, SoftUpgradePrefsInt::SOFT_CURRENCY_ID);
}

Currency* HardCurrency()
{
    return CachedCurrency(g_softUpgrades->hardCurrency, SoftUpgradePrefsInt::HARD_CURRENCY_ID);
}

}

void SoftUpgradePrefsInt::Init()
{
    auto& tracks = g_softUpgrades->softUpgrades;
    const bool known =
        std::any_of(tracks.begin(), tracks.end(),
                    [this](const std::weak_ptr<PrefsInt>& track) { return track.lock().get() == this; });
    // The track must be owned by a shared_ptr here, or the stored weak pointer would be empty and
    // the track would never count as affordable.
    if (!known)
        tracks.push_back(weak_from_this());
    UpdateCurrency(CurrencyType::None);
}

int SoftUpgradePrefsInt::Price() const
{
    const int level = LocalStorage::GetInt(ID(), 1);
    const int rows = static_cast<int>(DatabaseController::GetAllKeys(_upgradesConfig.File()).size());
    // With 10 rows, a stored level of 14 reads row "10", so levels past the end of the table keep
    // costing the last row's price. GetPrice does not clamp.
    return ReadPrice(std::to_string(std::clamp(level, 0, rows)));
}

int SoftUpgradePrefsInt::GetPrice(int level) const
{
    return ReadPrice(std::to_string(level));
}

int SoftUpgradePrefsInt::ReadPrice(const std::string& row) const
{
    const int price = DatabaseController::GetInt(_upgradesConfig.File(), row, _upgradesConfig.Property());
    if (price >= 0)
        return price;
    // A negative price would pay the player for buying.
    engine::Debug::LogWarning("[SoftUpgradePrefsInt] " + ID() + ": price " + std::to_string(price) +
                              " of row " + row + " is below 0; 0 is used");
    return 0;
}

bool SoftUpgradePrefsInt::EnoughtSoftCurrency()
{
    if (UpgradesLock::IsLocked(*this))
        return false;
    Currency* coins = SoftCurrency();
    return coins != nullptr && coins->Value() >= Price();
}

bool SoftUpgradePrefsInt::CanUpgradeAnything()
{
    // A copy: a track's test cannot change the list, but a handler it calls might.
    const std::vector<std::weak_ptr<PrefsInt>> tracks = g_softUpgrades->softUpgrades;
    // The downcast holds because Init is what fills the list, and it adds only tracks of this
    // class.
    for (const std::weak_ptr<PrefsInt>& weak : tracks)
        if (auto track = std::static_pointer_cast<SoftUpgradePrefsInt>(weak.lock());
            track && track->EnoughtSoftCurrency())
            return true;
    return false;
}

void SoftUpgradePrefsInt::UpdateCurrency(CurrencyType type)
{
    const bool coinsOrGems = type == CurrencyType::Soft || type == CurrencyType::Hard;
    // None gives Soft without testing any track. After a purchase, one affordable track anywhere
    // in the list keeps this one on coins, even if this one cannot be paid for.
    _purchaseCurrencyType = coinsOrGems && !CanUpgradeAnything() ? CurrencyType::Hard : CurrencyType::Soft;
    // Raised after the choice is stored, so a listener reading PurchaseCurrencyType sees the new
    // value. It fires even when the choice is unchanged.
    OnCurrencyUpdated.Invoke(_purchaseCurrencyType);
}

void SoftUpgradePrefsInt::ResetHardMultiplier()
{
    _hardMultiplier = 1;
    UpdateCurrency(CurrencyType::None);
}

bool SoftUpgradePrefsInt::Purchase(CurrencyType& currencyType, const std::function<void(bool)>& callback,
                                   const std::string& buttonID, const std::string& location)
{
    const auto finish = [&callback](bool success) {
        if (callback)
            callback(success);
        return success;
    };
    if (UpgradesLock::IsLocked(*this))
    {
        currencyType = CurrencyType::None;
        return finish(false);
    }
    // Uses the choice last stored by UpdateCurrency; balances that changed since then do not
    // switch it here.
    currencyType = _purchaseCurrencyType;
    if (currencyType == CurrencyType::Soft)
    {
        Currency* coins = SoftCurrency();
        if (coins == nullptr || !EnoughtSoftCurrency())
            return finish(false);
        // Taken before Upgrade, because Price follows the stored level and would afterwards give
        // the cost of the next one.
        const int price = Price();
        coins->SubValue(price);
        ReportSpend(price, *coins, buttonID, location);
        Upgrade(CurrencyType::Soft, false);
        return finish(true);
    }
    Currency* gems = HardCurrency();
    if (gems == nullptr || gems->Value() < _hardMultiplier)
        return finish(false);
    const int price = _hardMultiplier;
    gems->SubValue(price);
    ReportSpend(price, *gems, buttonID, location);
    // With a maximum of 5, successive purchases cost 1, 2, 3, 4, 5, 5; the inner max keeps the
    // price at 1 or more even if the asset sets 0. It grows before Upgrade, so listeners to
    // OnCurrencyUpdated already read the new HardPrice.
    _hardMultiplier = std::min(_hardMultiplier + 1, std::max(_maxHardCurrencyPrice, 1));
    Upgrade(CurrencyType::Hard, false);
    return finish(true);
}

void SoftUpgradePrefsInt::Upgrade(CurrencyType currencyType, bool /*immediately*/)
{
    // The base call comes first so that the affordability test prices the track as the upgrade
    // left it.
    UpgradePrefsInt::Upgrade(currencyType, false);
    UpdateCurrency(currencyType);
}

void SoftUpgradePrefsInt::OnClear()
{
    UpgradePrefsInt::OnClear();
    UpdateCurrency(CurrencyType::None);
}

void ReadAsset(const engine::JsonReader& reader, SoftUpgradePrefsInt& asset)
{
    // The cast selects the base class overload; without it this function would call itself
    // forever.
    ReadAsset(reader, static_cast<UpgradePrefsInt&>(asset));
    reader.Read("_upgradesConfig", asset._upgradesConfig);
    reader.Read("_maxHardCurrencyPrice", asset._maxHardCurrencyPrice);
}

}
