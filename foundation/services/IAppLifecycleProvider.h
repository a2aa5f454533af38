#pragma once

#include "engine/core/DateTime.h"
#include "engine/core/TimeSpan.h"

namespace snowsling
{

/// When the game was first launched on this device.
class IAppLifecycleProvider
{
public:
    virtual ~IAppLifecycleProvider() = default;
    /// The first launch moment, kind Utc.
    virtual engine::DateTime FirstLaunchDate() const = 0;
    /// The device's UTC now minus FirstLaunchDate(); the developer time offset does not apply.
    virtual engine::TimeSpan TimeSinceFirstLaunch() const = 0;
};

}
