#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "economy/upgrades/UpgradePrefsInt.h"
#include "foundation/database/DatabasePath.h"

namespace snowsling
{

class Currency;

/// A track paid in coins from a price table of the configuration database (slingshot, sled,
/// income), switching to a gem price that grows with each gem purchase within a run once a
/// purchase leaves no registered track affordable in coins.
///
/// Every purchase tests the balance, subtracts, reports the transaction and only then raises
/// the level; a purchase that cannot be paid changes nothing and reports nothing.
class SoftUpgradePrefsInt : public UpgradePrefsInt
{
public:
    static constexpr std::string_view SOFT_CURRENCY_ID = "_coins";
    static constexpr std::string_view HARD_CURRENCY_ID = "_hard";

    /// Registers the track for the affordability test (once, however often it is called) and
    /// chooses the purchase currency from None (the coin price). Each upgrade card calls it.
    void Init();

    /// The coin price of the next level: the table row named after the stored level (1 when
    /// none is stored), clamped to 0..rows; a missing row costs 0, a negative cell 0 (warned).
    int Price() const;
    /// The table entry named `level` (0 when missing, negative cells as for Price).
    int GetPrice(int level) const;
    /// The current gem price.
    int HardPrice() const { return _hardMultiplier; }
    CurrencyType PurchaseCurrencyType() const { return _purchaseCurrencyType; }

    /// Not locked and the coin balance covers Price().
    bool EnoughtSoftCurrency();
    /// Some registered track has EnoughtSoftCurrency().
    static bool CanUpgradeAnything();

    /// Hard when `type` is Soft or Hard and nothing is affordable in coins; Soft otherwise.
    /// Stores the choice and raises OnCurrencyUpdated with it.
    void UpdateCurrency(CurrencyType type);
    /// Gem price back to 1, then UpdateCurrency(None). Called on every restart of a run.
    void ResetHardMultiplier();

    /// Buys one level in the purchase currency, which `currencyType` receives (None when locked).
    /// `callback(success)` is called when given. Returns whether it bought.
    bool Purchase(CurrencyType& currencyType, const std::function<void(bool)>& callback,
                  const std::string& buttonID, const std::string& location);

    void Upgrade(CurrencyType currencyType, bool immediately) override;

    /// (the new purchase currency)
    engine::Signal<CurrencyType> OnCurrencyUpdated;

    /// The price table: data set `_file`, property `_property` (the row part is not used).
    DatabasePath _upgradesConfig;
    int _maxHardCurrencyPrice = 5;

protected:
    void OnClear() override;

private:
    int ReadPrice(const std::string& row) const;

    CurrencyType _purchaseCurrencyType = CurrencyType::Soft;
    int _hardMultiplier = 1;
};

/// Reads UpgradePrefsInt's fields, then "_upgradesConfig" (DatabasePath form) and
/// "_maxHardCurrencyPrice".
void ReadAsset(const engine::JsonReader& reader, SoftUpgradePrefsInt& asset);

}
