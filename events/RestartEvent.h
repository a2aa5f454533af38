#pragma once

#include "events/IEvent.h"
#include "events/LevelStartType.h"

namespace snowsling
{

/// A restart has prepared the next run of the loaded level; raised last in the restart.
struct RestartEvent : IEvent
{
    /// How the run that this restart prepares was started.
    LevelStartType startType = LevelStartType::New;

    RestartEvent() = default;
    explicit RestartEvent(LevelStartType startType) : startType(startType) {}
};

}
