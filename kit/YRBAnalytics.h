#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Signal.h"
#include "kit/Value.h"

namespace kit
{

/// Analytics and remote configuration of the kit.
struct YRBAnalytics
{
    /// Raised once, on the frame after YRBCore::Setup, with the remote configuration's JSON text
    /// ("{}" when there is none). Subscribe before Setup.
    static engine::Signal<const std::string&>& OnRemoteConfigReadyEvent();
    /// The remote value of `key`, "" when there is none (also before Setup).
    static std::string GetStringValue(std::string_view key);
    /// Records the event and appends it to "analytics.jsonl" in the data folder. Accepted before
    /// Setup. "ad_impression" is refused with a warning. `timed` and `internal` are recorded only.
    static void LogEvent(std::string_view name, const ValueMap& params, bool timed = false,
                         bool internal = false);
    /// Calls back later (the next frame's Update stage) with the device's two-letter country code.
    static void GetGeoCodeWhenReady(std::function<void(const std::string&)> callback);
};

}
