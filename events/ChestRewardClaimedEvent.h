#pragma once

#include "events/ForwardTypes.h"
#include "events/IEvent.h"

namespace snowsling
{

/// A daily-task chest reward was claimed; the chest is to be opened.
struct ChestRewardClaimedEvent : IEvent
{
    /// The chest to open; not owned.
    const ChestConfig* chestConfig = nullptr;

    ChestRewardClaimedEvent() = default;
    explicit ChestRewardClaimedEvent(const ChestConfig* chestConfig) : chestConfig(chestConfig) {}
};

}
