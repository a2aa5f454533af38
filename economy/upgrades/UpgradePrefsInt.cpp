/*
 * Turns a stored integer into an upgrade level and announces its changes. During a session the
 * stored value's OnUpdated signal leads to RaiseUpgraded, which sends the level, its place in the
 * cycle and the cycle size to OnUpgraded. Upgrade and OnClear also call RaiseUpgraded directly, so
 * those two reach listeners without that connection.
 */
#include "economy/upgrades/UpgradePrefsInt.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "economy/currencies/Currency.h"
#include "engine/assets/JsonReader.h"
#include "engine/core/text/Format.h"
#include "services/analytics/GameAnalyticsService.h"

namespace snowsling
{

// Levels count from 1, hence the shift down before the modulo and up after it: with cycles of 5,
// level 5 gives 5, level 6 gives 1 and level 0 gives 0.
int IndexInCycle(int level, int cycleSize)
{
    if (cycleSize == 0)
        return level;
    if (cycleSize == -1)
        return 1;
    // In 64 bits: level - 1 of the lowest int, and the sign of a negative cycle, stay defined.
    return static_cast<int>((static_cast<std::int64_t>(level) - 1) % cycleSize + 1);
}

int UpgradePrefsInt::IndexInCycle()
{
    return snowsling::IndexInCycle(Value(), _cycleSize);
}

void UpgradePrefsInt::Upgrade(CurrencyType /*currencyType*/, bool /*immediately*/)
{
    // Adding in 64 bits and capping at the largest int keeps a level already at the maximum there
    // instead of overflowing.
    SetValue(static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(Value()) + 1, 2147483647)),
             false, false);
    RaiseUpgraded();
}

void UpgradePrefsInt::OnSessionStart()
{
    PrefsInt::OnSessionStart();
    // Connected after the base has started, so updates the base raises while starting are not
    // forwarded.
    _updated = OnUpdated.Connect([this](int, bool) { RaiseUpgraded(); });
}

void UpgradePrefsInt::OnSessionEnd()
{
    _updated.Disconnect();
    PrefsInt::OnSessionEnd();
}

void UpgradePrefsInt::OnClear()
{
    PrefsInt::OnClear();
    // Raised after the base has cleared, so listeners get the level as it then stands.
    RaiseUpgraded();
}

void UpgradePrefsInt::ReportSpend(int amount, Currency& currency, const std::string& buttonID,
                                  const std::string& location)
{
    std::string name = _name;
    // Going through unsigned char matters: std::tolower is undefined for negative char values.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    VirtualCurrencyTransactionAnalyticsData data(
        buttonID, engine::Format("{0} upgrade for {1} {2}", name, amount, currency.Name()), location);
    data.AddTransaction(TransactionType::spend, amount, currency, name + "_upgrade");
    GameAnalyticsService::Economy().VirtualCurrencyTransaction(std::move(data));
}

void UpgradePrefsInt::RaiseUpgraded()
{
    const int level = Value();
    OnUpgraded.Invoke(level, IndexInCycle(), _cycleSize);
}

void ReadAsset(const engine::JsonReader& reader, UpgradePrefsInt& asset)
{
    // The cast selects PrefsInt's overload; without it this function would call itself endlessly.
    ReadAsset(reader, static_cast<PrefsInt&>(asset));
    reader.Read("_cycleSize", asset._cycleSize);
}

}
