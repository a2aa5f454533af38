/*
 * Prices and sells booster levels: a purchase goes from the lock and balance test to payment, the
 * multiplier or free-level mark, the price event and the upgrade. The price is worked out anew on
 * each call from the level, the onboarding flag, the stored mark and the multiplier, so Purchase,
 * ResetPriceMultiplier and OnValueChanged raise OnPriceChanged after their change.
 */
#include "economy/upgrades/BoosterPrefsInt.h"

#include <algorithm>
#include <cstdint>

#include "economy/currencies/Currency.h"
#include "economy/currencies/CurrencyManager.h"
#include "economy/upgrades/UpgradesLock.h"
#include "engine/assets/JsonReader.h"
#include "foundation/database/DatabaseController.h"
#include "foundation/storage/LocalStorage.h"

namespace snowsling
{

int BoosterPrefsInt::Price()
{
    if (Value() == 0 && _isOnboarding && LocalStorage::GetInt(FREE_BOOSTER_USED_KEY, 0) != 1)
        return 0;
    // Widening before the product keeps it from overflowing int: 2000000000 x 2 gives 4000000000,
    // which the next line holds at 2147483647. A negative _price counts as 0.
    const std::int64_t price = static_cast<std::int64_t>(std::max(_price, 0)) * _priceMultiplier;
    return static_cast<int>(std::min<std::int64_t>(price, 2147483647));
}

void BoosterPrefsInt::ResetPriceMultiplier()
{
    _priceMultiplier = 1;
    OnPriceChanged.Invoke(Price());
}

bool BoosterPrefsInt::Purchase(const std::function<void(bool)>& callback, const std::string& buttonID,
                               const std::string& location)
{
    const std::shared_ptr<Currency> currency = PaymentCurrency();
    // Taken once, before the multiplier moves: with _price 10 and multiplier 3 the player pays 30,
    // then the event reports 40.
    const int price = Price();
    if (UpgradesLock::IsLocked(*this) || currency == nullptr || currency->Value() < price)
    {
        if (callback)
            callback(false);
        return false;
    }
    currency->SubValue(price);
    ReportSpend(price, *currency, buttonID, location);
    if (price > 0)
        _priceMultiplier = _priceMultiplier < 2147483647 ? _priceMultiplier + 1 : _priceMultiplier;
    else if (_isOnboarding)
        LocalStorage::SetInt(FREE_BOOSTER_USED_KEY, 1);
    OnPriceChanged.Invoke(Price());
    Upgrade(CurrencyType::Hard, false);
    if (callback)
        callback(true);
    return true;
}

std::shared_ptr<Currency> BoosterPrefsInt::PaymentCurrency() const
{
    std::shared_ptr<Currency> currency;
    CurrencyManager::TryGet(_currency, currency);
    return currency;
}

void BoosterPrefsInt::OnSessionStart()
{
    _isOnboarding = DatabaseController::GetInt("Boosters", "boostersOnboarding", "enabled") == 1;
    UpgradePrefsInt::OnSessionStart();
}

void BoosterPrefsInt::OnValueChanged(bool silent)
{
    UpgradePrefsInt::OnValueChanged(silent);
    // Raised for silent changes too, since the free level depends on the level being 0.
    OnPriceChanged.Invoke(Price());
}

void ReadAsset(const engine::JsonReader& reader, BoosterPrefsInt& asset)
{
    // The cast picks the base's overload; without it this function would call itself endlessly.
    ReadAsset(reader, static_cast<UpgradePrefsInt&>(asset));
    reader.Read("MaxLevel", asset.MaxLevel);
    reader.Read("_currency", asset._currency);
    reader.Read("_price", asset._price);
}

}
