#include "engine/async/DestroyCancellation.h"

#include <unordered_map>

#include "engine/async/AsyncScheduler.h"
#include "engine/async/CancellationTokenSource.h"
#include "engine/core/Object.h"
#include "engine/core/Statics.h"

namespace engine
{

namespace
{

/// One source per object that asked, keyed by instance id (never reused), dropped as it goes.
struct DestroyTokens
{
    std::unordered_map<int, CancellationTokenSource> sources;
    bool resetRegistered = false; // the reset list outlives resets, so this is never cleared
};

DestroyTokens g_destroyTokens;

void ResetDestroyTokens()
{
    g_destroyTokens.sources.clear();
}

}

CancellationToken GetCancellationTokenOnDestroy(Object& object)
{
    if (!g_destroyTokens.resetRegistered)
    {
        RegisterStaticReset(&ResetDestroyTokens);
        g_destroyTokens.resetRegistered = true;
    }
    if (object.IsDestroyNoticeRaised())
    {
        CancellationTokenSource gone;
        gone.Cancel();
        return gone.Token();
    }
    const int id = object.GetInstanceID();
    if (auto it = g_destroyTokens.sources.find(id); it != g_destroyTokens.sources.end())
        return it->second.Token();
    CancellationTokenSource source;
    g_destroyTokens.sources.emplace(id, source);
    object.destroyNotice()
        .Connect(
            [source, id]() mutable
            {
                g_destroyTokens.sources.erase(id);
                AsyncScheduler::CancelAndEndAtOnce(source);
            })
        .Release();
    return source.Token();
}

}
