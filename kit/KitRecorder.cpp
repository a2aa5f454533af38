/*
 * Keeps no data of its own: the calls read or clear the recorded part of the kit's process-wide
 * state.
 */
#include "kit/KitRecorder.h"

#include <ranges>

#include "kit/KitState.h"

namespace kit
{

const std::vector<KitRecorder::Event>& KitRecorder::Events()
{
    return detail::State().data.events;
}

const KitRecorder::Event* KitRecorder::Last(std::string_view name)
{
    // Searches from the newest event back. The result points into the event list, so logging
    // another event or clearing can invalidate it.
    for (const Event& event : std::views::reverse(Events()))
    {
        if (event.name == name)
            return &event;
    }
    return nullptr;
}

const std::vector<KitRecorder::Advert>& KitRecorder::Adverts()
{
    return detail::State().data.adverts;
}

int KitRecorder::RatePrompts()
{
    return detail::State().data.ratePrompts;
}

int KitRecorder::PrivacySettingsOpenings()
{
    return detail::State().data.privacyOpenings;
}

void KitRecorder::Clear()
{
    // Settings, remote values and the open-advert flag share this structure and are left as they
    // are.
    auto& data = detail::State().data;
    data.events.clear();
    data.adverts.clear();
    data.ratePrompts = 0;
    data.privacyOpenings = 0;
}

}
