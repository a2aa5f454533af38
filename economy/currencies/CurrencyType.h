#pragma once

namespace snowsling
{

/// What a price is paid in; shared by every price in the game.
enum class CurrencyType
{
    None = 0,
    Soft = 1, ///< coins
    Hard = 2, ///< gems
    Ads = 3, ///< watching a rewarded video
};

}
