#include "engine/core/Statics.h"

#include <algorithm>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Loop.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/text/Culture.h"

namespace engine
{

namespace
{

// A plain reset, or one with its context pointer.
struct StaticReset
{
    void (*plain)() = nullptr;
    void (*withContext)(void*) = nullptr;
    void* context = nullptr;
    bool operator==(const StaticReset&) const = default;

    void operator()() const
    {
        if (plain != nullptr)
            plain();
        else
            withContext(context);
    }
};

struct StaticResets
{
    std::vector<StaticReset> resets;
};

StaticResets g_resets;

void Add(const StaticReset& entry)
{
    if (std::find(g_resets.resets.begin(), g_resets.resets.end(), entry) == g_resets.resets.end())
        g_resets.resets.push_back(entry);
}

}

void RegisterStaticReset(void (*reset)())
{
    if (reset == nullptr)
        return;
    Add(StaticReset{.plain = reset});
}

void RegisterStaticReset(void (*reset)(void*), void* context)
{
    if (reset == nullptr)
        return;
    Add(StaticReset{.withContext = reset, .context = context});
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
    // By index: a reset may register another state's reset, which then runs in this pass too.
    for (std::size_t i = 0; i < g_resets.resets.size(); ++i)
    {
        StaticReset entry = g_resets.resets[i]; // copied: the call may grow the list
        entry();
    }
}

}
