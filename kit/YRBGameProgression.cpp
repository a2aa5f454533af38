/*
 * Forwards mission and mini level milestones to YRBAnalytics::LogEvent under fixed event names. A
 * mission event carries only what its call passes, while a mini level's map stays in the shared
 * kit state from its start until a result event uses it up.
 */
#include "kit/YRBGameProgression.h"

#include <utility>

#include "engine/core/Debug.h"
#include "kit/KitState.h"
#include "kit/YRBAnalytics.h"

namespace kit
{

namespace
{

void SendKeptMiniLevel(std::string_view eventName)
{
    std::shared_ptr<ValueMap>& kept = detail::State().data.miniLevel;
    if (!kept)
    {
        engine::Debug::LogWarning(std::string("[YRB] ") + std::string(eventName) +
                                  " without a started mini level");
        return;
    }
    // Empties the slot before sending, so a second result without a new start gets the warning;
    // the local pointer keeps the map alive during the call.
    const std::shared_ptr<ValueMap> params = std::exchange(kept, nullptr);
    YRBAnalytics::LogEvent(eventName, *params);
}

}

void YRBGameProgression::MissionStarted(int missionID, const ValueMap& params)
{
    // The caller's map is const, so the ID goes into a copy.
    ValueMap sent = params;
    sent.Set("missionID", missionID);
    YRBAnalytics::LogEvent("missionStarted", sent);
}

void YRBGameProgression::MissionComplete(const ValueMap& params)
{
    YRBAnalytics::LogEvent("missionCompleted", params);
}

void YRBGameProgression::MissionFailed(const ValueMap& params)
{
    YRBAnalytics::LogEvent("missionFailed", params);
}

void YRBGameProgression::MiniLevelStarted(int miniLevelID, std::shared_ptr<ValueMap> params)
{
    if (!params)
        params = std::make_shared<ValueMap>();
    params->Set("miniMissionID", miniLevelID);
    detail::State().data.miniLevel = params;
    YRBAnalytics::LogEvent("miniLevelStarted", *params);
}

void YRBGameProgression::MiniLevelCompleted()
{
    SendKeptMiniLevel("miniLevelCompleted");
}

void YRBGameProgression::MiniLevelFailed()
{
    SendKeptMiniLevel("miniLevelFailed");
}

}
