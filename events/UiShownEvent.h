#pragma once

#include <string>
#include <utility>

#include "events/IEvent.h"
#include "events/UiAnalyticsType.h"

namespace snowsling
{

/// A tracked window was announced to interface analytics.
struct UiShownEvent : IEvent
{
    /// The window's analytics name.
    std::string UiName;
    UiAnalyticsType Type = UiAnalyticsType::GameMenu;
    /// Where the window was opened from.
    std::string Source;

    UiShownEvent() = default;
    UiShownEvent(std::string UiName, UiAnalyticsType Type, std::string Source)
        : UiName(std::move(UiName)), Type(Type), Source(std::move(Source))
    {
    }
};

}
