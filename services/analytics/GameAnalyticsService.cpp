/*
 * Hands out the economy, meta and level analytics from one process-wide state: a getter returns
 * the installed module, or the built-in recorder while none is set. The recorders sit beside the
 * modules in that state, so installing a module neither clears nor feeds them. The ready flag is
 * independent of which modules are installed.
 */
#include "services/analytics/GameAnalyticsService.h"

#include <utility>

#include "engine/core/Statics.h"

namespace snowsling
{

namespace
{

struct AnalyticsState
{
    RecordingEconomyAnalytics economyRecorder;
    RecordingMetaAnalytics metaRecorder;
    RecordingLevelAnalytics levelRecorder;
    std::shared_ptr<IEconomyAnalytics> economy;
    std::shared_ptr<IMetaAnalytics> meta;
    std::shared_ptr<ILevelAnalytics> level;
    bool ready = true;
};

engine::ProcessState<AnalyticsState> g_analytics;

}

IEconomyAnalytics& GameAnalyticsService::Economy()
{
    AnalyticsState& state = *g_analytics;
    if (state.economy)
        return *state.economy;
    return state.economyRecorder;
}

IMetaAnalytics& GameAnalyticsService::Meta()
{
    AnalyticsState& state = *g_analytics;
    if (state.meta)
        return *state.meta;
    return state.metaRecorder;
}

ILevelAnalytics& GameAnalyticsService::Level()
{
    AnalyticsState& state = *g_analytics;
    if (state.level)
        return *state.level;
    return state.levelRecorder;
}

void GameAnalyticsService::SetEconomy(std::shared_ptr<IEconomyAnalytics> module)
{
    // Replacing a module drops this state's share of the old one, so a reference taken earlier
    // from Economy() can dangle unless someone else still holds a share. The same goes for the
    // other two setters.
    g_analytics->economy = std::move(module);
}

void GameAnalyticsService::SetMeta(std::shared_ptr<IMetaAnalytics> module)
{
    g_analytics->meta = std::move(module);
}

void GameAnalyticsService::SetLevel(std::shared_ptr<ILevelAnalytics> module)
{
    g_analytics->level = std::move(module);
}

RecordingEconomyAnalytics& GameAnalyticsService::EconomyRecorder()
{
    return g_analytics->economyRecorder;
}

RecordingMetaAnalytics& GameAnalyticsService::MetaRecorder()
{
    return g_analytics->metaRecorder;
}

RecordingLevelAnalytics& GameAnalyticsService::LevelRecorder()
{
    return g_analytics->levelRecorder;
}

bool GameAnalyticsService::IsReady()
{
    return g_analytics->ready;
}

void GameAnalyticsService::SetReady(bool ready)
{
    g_analytics->ready = ready;
}

}
