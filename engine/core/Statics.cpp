#include "engine/core/Statics.h"

#include <algorithm>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Culture.h"
#include "engine/core/Debug.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Loop.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"

namespace engine
{

namespace
{

struct StaticResets
{
    std::vector<void (*)()> resets;
};

StaticResets g_resets;

}

void RegisterStaticReset(void (*reset)())
{
    if (reset == nullptr)
        return;
    if (std::find(g_resets.resets.begin(), g_resets.resets.end(), reset) == g_resets.resets.end())
        g_resets.resets.push_back(reset);
}

void ResetAllStatics()
{
    // Scenes first: their objects' destroy callbacks may still use the other services.
    SceneManager::ResetForTests();
    Lifecycle::ResetForTests();
    Loop::ResetForTests();
    Clock::ResetForTests();
    Time::ResetForTests();
    Templates::ResetForTests();
    Application::ResetForTests();
    Random::ResetForTests();
    CultureInfo::ResetForTests();
    Debug::ResetForTests();
    for (auto reset : g_resets.resets)
        reset();
}

}
