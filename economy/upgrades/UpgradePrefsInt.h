#pragma once

#include <string>

#include "economy/currencies/CurrencyType.h"
#include "engine/core/Signal.h"
#include "foundation/storage/PrefsInt.h"

namespace snowsling
{

class Currency;

/// An upgrade track: a stored integer whose value is the level. Levels are grouped in cycles of
/// CycleSize() (the visual tiers). OnUpgraded(level, IndexInCycle(), CycleSize()) is raised on
/// every announced value change (through OnUpdated), after the storage wipe, and once more by
/// Upgrade itself, so one upgrade raises it twice with the same arguments: listeners tolerate
/// repeats. Name() is the asset's name ("Slingshot"), set by UpgradesManager. Game thread only.
class UpgradePrefsInt : public PrefsInt
{
public:
    /// ((level - 1) mod CycleSize()) + 1; the level itself for a cycle size of 0 and 1 for -1
    /// (never a modulo by zero).
    int IndexInCycle();
    int CycleSize() const { return _cycleSize; }

    /// Raises the level by one (not silent, not immediate), then OnUpgraded directly.
    virtual void Upgrade(CurrencyType currencyType, bool immediately);

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    /// (level, indexInCycle, cycleSize).
    engine::Signal<int, int, int> OnUpgraded;

    int _cycleSize = 5;

protected:
    void OnSessionStart() override;
    void OnSessionEnd() override;
    void OnClear() override;

    /// Reports a purchase of this track: a virtual-currency transaction with `buttonID`, the
    /// button name "<name> upgrade for <amount> <currency>", `location`, and one spend entry with
    /// the reason "<name>_upgrade" (name lower-cased); balances as they are after the payment.
    void ReportSpend(int amount, Currency& currency, const std::string& buttonID,
                     const std::string& location);

private:
    void RaiseUpgraded();

    std::string _name;
    engine::Connection _updated;
};

/// The level within its cycle for `level` and `cycleSize` (see UpgradePrefsInt::IndexInCycle).
int IndexInCycle(int level, int cycleSize);

/// Reads PrefsInt's fields, then "_cycleSize".
void ReadAsset(const engine::JsonReader& reader, UpgradePrefsInt& asset);

}
