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
};

ProcessState<DisableTokens> g_disableTokens;

void EndPeriod(int id)
{
    auto& periods = g_disableTokens->periods;
    auto it = periods.find(id);
    if (it == periods.end())
        return;
    // Out of the table first: a token callback that asks again gets a cancelled token.
    CancellationTokenSource source = std::move(it->second);
    periods.erase(it);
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
    DisableTokens& tokens = *g_disableTokens;
    if (component.IsDestroyNoticeRaised() || !component.IsEnabledAndActive())
        return CancelledToken();
    const int id = component.GetInstanceID();
    if (auto it = tokens.periods.find(id); it != tokens.periods.end())
        return it->second.Token();
    CancellationTokenSource source;
    tokens.periods.emplace(id, source);
    if (tokens.watched.insert(id).second)
    {
        component.disableNotice().Connect([id] { EndPeriod(id); }).Release();
        // A component freed without its OnDisable (objects made while a scene is torn down).
        component.destroyNotice()
            .Connect([id] {
                g_disableTokens->watched.erase(id);
                EndPeriod(id);
            })
            .Release();
    }
    return source.Token();
}

}
