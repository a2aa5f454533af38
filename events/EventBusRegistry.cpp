#include "events/EventBusRegistry.h"

#include <algorithm>
#include <vector>

namespace snowsling
{

namespace
{

// Constant-initialised, so a channel used from another static initialiser still finds it.
constinit std::vector<void (*)()> g_resets;

}

void EventBusRegistry::ResetAll()
{
    // By index: a reset never adds a channel, but this stays safe if one ever does.
    for (std::size_t i = 0; i < g_resets.size(); ++i)
        g_resets[i]();
}

void EventBusRegistry::Add(void (*reset)())
{
    if (reset != nullptr && std::find(g_resets.begin(), g_resets.end(), reset) == g_resets.end())
        g_resets.push_back(reset);
}

}
