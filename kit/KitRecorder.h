#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DateTime.h"
#include "kit/KitSettings.h"
#include "kit/Value.h"

namespace kit
{

/// What the kit was given, kept for inspection (tests, the simulation's report). Cleared by
/// engine::ResetAllStatics.
struct KitRecorder
{
    struct Event
    {
        std::string name;
        ValueMap params;
        /// engine::Clock's UTC time when the event was logged.
        engine::DateTime time;
        bool timed = false;
        bool internal = false;
    };

    enum class AdKind
    {
        Interstitial,
        Rewarded
    };

    /// An advert the kit accepted to show; refused requests are not recorded.
    struct Advert
    {
        AdKind kind = AdKind::Interstitial;
        std::string location;
        /// Shown or Failed.
        AdOutcome outcome = AdOutcome::Shown;
    };

    /// Accepted analytics events, in the order they were logged.
    static const std::vector<Event>& Events();
    /// The last accepted event of that name; null when there is none.
    static const Event* Last(std::string_view name);
    static const std::vector<Advert>& Adverts();
    static int RatePrompts();
    static int PrivacySettingsOpenings();
    /// Forgets everything recorded (events, adverts, prompts, openings).
    static void Clear();
};

}
