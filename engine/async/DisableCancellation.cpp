#include "engine/async/DisableCancellation.h"

#include <unordered_map>
#include <unordered_set>

#include "engine/async/AsyncScheduler.h"
#include "engine/async/CancellationTokenSource.h"
#include "engine/core/Component.h"
#include "engine/core/Statics.h"

namespace engine
{

namespace
{

/// Keyed by instance id (never reused). A component's two notices are connected once, when it
/// first asks, and stay for its life: the disable notice ends each period.
struct DisableTokens
{
    std::unordered_map<int, CancellationTokenSource> periods; // the current period's source
    std::unordered_set<int> watched; // components whose notices are connected
    bool resetRegistered = false; // the reset list outlives resets, so this is never cleared
};

DisableTokens g_disableTokens;

void ResetDisableTokens()
{
    g_disableTokens.periods.clear();
    g_disableTokens.watched.clear();
}

void EndPeriod(int id)
{
    auto it = g_disableTokens.periods.find(id);
    if (it == g_disableTokens.periods.end())
        return;
    // Out of the table first: a token callback that asks again gets a cancelled token.
    CancellationTokenSource source = std::move(it->second);
    g_disableTokens.periods.erase(it);
    // The routines end here, while the component is whole: their scope guards may use it.
    AsyncScheduler::CancelAndEndAtOnce(source);
}

CancellationToken CancelledToken()
{
    CancellationTokenSource gone;
    gone.Cancel();
    return gone.Token();
}

}

CancellationToken GetCancellationTokenOnDisable(Component& component)
{
    if (!g_disableTokens.resetRegistered)
    {
        RegisterStaticReset(&ResetDisableTokens);
        g_disableTokens.resetRegistered = true;
    }
    if (component.IsDestroyNoticeRaised() || !component.IsEnabledAndActive())
        return CancelledToken();
    const int id = component.GetInstanceID();
    if (auto it = g_disableTokens.periods.find(id); it != g_disableTokens.periods.end())
        return it->second.Token();
    CancellationTokenSource source;
    g_disableTokens.periods.emplace(id, source);
    if (g_disableTokens.watched.insert(id).second)
    {
        component.disableNotice().Connect([id] { EndPeriod(id); }).Release();
        // A component freed without its OnDisable (objects made while a scene is torn down).
        component.destroyNotice()
            .Connect(
                [id]
                {
                    g_disableTokens.watched.erase(id);
                    EndPeriod(id);
                })
            .Release();
    }
    return source.Token();
}

}
