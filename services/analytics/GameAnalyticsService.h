#pragma once

#include <memory>

#include "services/analytics/IEconomyAnalytics.h"
#include "services/analytics/ILevelAnalytics.h"
#include "services/analytics/IMetaAnalytics.h"

namespace snowsling
{

/// The game's analytics modules as the rest of the game reaches them. For now a recording
/// stand-in: each module defaults to a recorder (RecordingEconomyAnalytics,
/// RecordingMetaAnalytics, RecordingLevelAnalytics) that keeps the calls for tests and the sim; the analytics
/// step installs the real modules with SetEconomy / SetMeta / SetLevel. Process-wide, reset with every
/// static. Game thread only.
struct GameAnalyticsService
{
    static IEconomyAnalytics& Economy();
    static IMetaAnalytics& Meta();
    static ILevelAnalytics& Level();

    /// Installs a module; null puts the recording stand-in back.
    static void SetEconomy(std::shared_ptr<IEconomyAnalytics> module);
    static void SetMeta(std::shared_ptr<IMetaAnalytics> module);
    static void SetLevel(std::shared_ptr<ILevelAnalytics> module);

    /// The stand-ins (what they recorded since the last reset), also while another module is set.
    static RecordingEconomyAnalytics& EconomyRecorder();
    static RecordingMetaAnalytics& MetaRecorder();
    static RecordingLevelAnalytics& LevelRecorder();

    /// Whether the analytics hold the current run's information; reports that need it wait.
    /// The stand-in is ready from the start.
    static bool IsReady();
    static void SetReady(bool ready);
};

}
