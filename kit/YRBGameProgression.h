#pragma once

#include <memory>

#include "kit/Value.h"

namespace kit
{

/// Missions (levels) and mini levels, sent as analytics events through YRBAnalytics::LogEvent.
struct YRBGameProgression
{
    /// "missionStarted" with `params` and "missionID" = `missionID` (replacing one given,
    /// else added last).
    static void MissionStarted(int missionID, const ValueMap& params);
    /// "missionCompleted" with `params`.
    static void MissionComplete(const ValueMap& params);
    /// "missionFailed" with `params`.
    static void MissionFailed(const ValueMap& params);
    /// Sets (*params)["miniMissionID"] = `miniLevelID`, sends "miniLevelStarted" with it and
    /// keeps the shared map (replacing one kept before), so the caller's later changes go out
    /// with the result. A null `params` starts from an empty map.
    static void MiniLevelStarted(int miniLevelID, std::shared_ptr<ValueMap> params);
    /// "miniLevelCompleted" with the kept map as it is now, then forgets it. Without a kept map:
    /// a warning, nothing sent.
    static void MiniLevelCompleted();
    /// "miniLevelFailed", as MiniLevelCompleted.
    static void MiniLevelFailed();
};

}
