#pragma once

#include <map>
#include <string>
#include <string_view>

namespace snowsling
{

/// A snapshot of the four balances for analytics, read from CurrencyManager when built; a
/// currency that is not registered reads 0.
struct CurrenciesBalanceInfo
{
    static constexpr std::string_view SOFT_CURRENCY_ID = "_coins";
    static constexpr std::string_view SECONDS_SOFT_CURRENCY_ID = "_diamonds";
    static constexpr std::string_view HARD_CURRENCY_ID = "_hard";
    static constexpr std::string_view TICKETS_CURRENCY_ID = "_sledpass";

    CurrenciesBalanceInfo();

    int Soft = 0;
    int SecondSoft = 0;
    int Hard = 0;
    int Tickets = 0;

    static CurrenciesBalanceInfo Generate() { return {}; }
    /// ToDictionary() of a fresh snapshot.
    static std::map<std::string, int> GenerateDictionary() { return Generate().ToDictionary(); }
    /// The analytics parameters {"balance": Soft, "hcBalance": Hard}; the others are not reported here.
    std::map<std::string, int> ToDictionary() const;
};

}
