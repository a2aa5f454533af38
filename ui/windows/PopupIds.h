#pragma once

#include <string_view>

namespace snowsling
{

/// The popup identifiers that code asks for; every other popup's identifier is scene data.
struct PopupIds
{
    static constexpr std::string_view TripleCoins = "TripleCoins";
    static constexpr std::string_view LimitedOffer = "LimitedOffer";
    static constexpr std::string_view PiggyBank = "PiggyBank";
    static constexpr std::string_view PiggyBankReward = "PiggyBankReward";
};

}
