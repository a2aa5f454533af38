#pragma once

#include <string>
#include <utility>

#include "events/IEvent.h"
#include "events/UiAnalyticsType.h"

namespace snowsling
{

/// The player used a tracked window.
struct UiInteractionEvent : IEvent
{
    std::string UiName;
    UiAnalyticsType Type = UiAnalyticsType::GameMenu;
    /// The source under which the window was last announced.
    std::string Source;
    UiAnalyticsAction Action = UiAnalyticsAction::Close;

    UiInteractionEvent() = default;
    UiInteractionEvent(std::string UiName, UiAnalyticsType Type, std::string Source, UiAnalyticsAction Action)
        : UiName(std::move(UiName)), Type(Type), Source(std::move(Source)), Action(Action)
    {
    }
};

}
