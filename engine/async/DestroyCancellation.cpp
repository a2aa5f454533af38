/*
 * Hands out one cancellation token per object from a table of sources. The first request also
 * connects to the object's destroy notice, which drops the entry and cancels the source.
 */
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
};

ProcessState<DestroyTokens> g_destroyTokens;

}

CancellationToken GetCancellationTokenOnDestroy(Object& object)
{
    auto& sources = g_destroyTokens->sources;
    if (object.IsDestroyNoticeRaised())
    {
        // Nothing is stored in the table here; the returned token keeps the cancelled state alive
        // once this local source is gone.
        CancellationTokenSource gone;
        gone.Cancel();
        return gone.Token();
    }
    const int id = object.GetInstanceID();
    if (auto it = sources.find(id); it != sources.end())
        return it->second.Token();
    CancellationTokenSource source;
    sources.emplace(id, source);
    object.destroyNotice()
        .Connect([source, id]() mutable {
            // The captured copy shares the state, so the source can still be cancelled after its
            // entry is erased.
            g_destroyTokens->sources.erase(id);
            AsyncScheduler::CancelAndEndAtOnce(source);
        })
        .Release();
    return source.Token();
}

}
