#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "economy/upgrades/UpgradePrefsInt.h"

namespace snowsling
{

class Currency;

/// The rocket-booster track: paid in its own currency (`_currency`, a currency identifier) at
/// `_price` times a multiplier that grows by one with each paid level within a run; during
/// onboarding its first level is free once ("free_booster_used").
class BoosterPrefsInt : public UpgradePrefsInt
{
public:
    static constexpr std::string_view FREE_BOOSTER_USED_KEY = "free_booster_used";

    /// 0 for the free onboarding level (level 0, onboarding on, "free_booster_used" not 1);
    /// otherwise `_price` x the multiplier (held at 2147483647).
    int Price();
    /// Multiplier back to 1, then OnPriceChanged(Price()). Called on every restart of a run.
    void ResetPriceMultiplier();
    /// Buys one level: refused (callback(false), false) when locked or the balance is below
    /// Price(); else subtracts, reports, raises the multiplier (a paid level) or marks the free
    /// level used, raises OnPriceChanged, upgrades and calls back true. MaxLevel is the card's test.
    bool Purchase(const std::function<void(bool)>& callback, const std::string& buttonID,
                  const std::string& location);

    /// The currency it is paid in, or null when the identifier names none.
    std::shared_ptr<Currency> PaymentCurrency() const;

    /// (the new price)
    engine::Signal<int> OnPriceChanged;

    int MaxLevel = 13;
    /// The identifier of the currency it is paid in.
    std::string _currency = "_hard";
    int _price = 1;

protected:
    void OnSessionStart() override;
    void OnValueChanged(bool silent) override;

private:
    int _priceMultiplier = 1;
    bool _isOnboarding = false;
};

/// Reads UpgradePrefsInt's fields, then "MaxLevel", "_currency" (a currency identifier) and "_price".
void ReadAsset(const engine::JsonReader& reader, BoosterPrefsInt& asset);

}
