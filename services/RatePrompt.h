#pragma once

namespace snowsling
{

/// The store's rating prompt, for the game above the services (which reaches the kit only
/// through them).
struct RatePrompt
{
    static void Show();
};

}
