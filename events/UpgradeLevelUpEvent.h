#pragma once

#include <string>
#include <utility>

#include "events/ForwardTypes.h"
#include "events/IEvent.h"

namespace snowsling
{

/// A visual upgrade tier was reached during play.
struct UpgradeLevelUpEvent : IEvent
{
    /// The tier just reached, a scene object; not owned.
    UpgradeInfo* upgradeInfo = nullptr;
    /// Replaces the tier's name in the level-up caption when not empty.
    std::string displayName;
    /// Shows the level-up instead of the tier's own camera when set; not owned.
    engine::VirtualCamera* cameraOverride = nullptr;

    UpgradeLevelUpEvent() = default;
    UpgradeLevelUpEvent(UpgradeInfo* upgradeInfo, std::string displayName,
                        engine::VirtualCamera* cameraOverride)
        : upgradeInfo(upgradeInfo), displayName(std::move(displayName)), cameraOverride(cameraOverride)
    {
    }
};

}
