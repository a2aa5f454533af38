#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "kit/KitRecorder.h"
#include "kit/KitSettings.h"
#include "kit/Value.h"

namespace kit::detail
{

/// Everything the kit keeps for the process, in one place so one reset clears it all. Internal
/// to the kit's sources.
struct KitState
{
    struct Data
    {
        bool setUp = false;
        /// The ready notice is raised once per process, also when a failed Setup is retried.
        bool readyPosted = false;
        /// Remote key -> value text.
        std::map<std::string, std::string, std::less<>> remote;
        /// The remote configuration as compact JSON, handed to the ready signal.
        std::string remoteText = "{}";
        KitSettings settings;
        std::vector<KitRecorder::Event> events;
        std::vector<KitRecorder::Advert> adverts;
        int ratePrompts = 0;
        int privacyOpenings = 0;
        std::shared_ptr<ValueMap> miniLevel;
        bool advertOpen = false;
        bool writeWarned = false;
    };

    Data data;
    /// Kept across resets (holders' Connections point at it); its handlers are cleared.
    engine::Signal<const std::string&> ready;
};

/// The kit's state; the first call registers its reset with engine::ResetAllStatics.
KitState& State();

/// engine::detail::PostToNextFrame, except that the call is dropped when the kit was reset in
/// between (it belongs to a finished test or run).
void PostToNextFrameGuarded(std::function<void()> call);

/// Marks an advert open and runs `onClose` (guarded) in the Update stage of the first frame
/// after `seconds` of real time, closing the advert just before.
void OpenAdvertUntilClosed(double seconds, std::function<void()> onClose);

}
