#pragma once

#include <cstdint>
#include <string>

namespace snowsling
{

/// The kind of a window, for interface analytics. The analytics texts ("game_menu", ...)
/// belong to the analytics side; ToString gives the C++ name.
enum class UiAnalyticsType : std::int32_t
{
    GameMenu = 0,
    IapOffer = 1,
    RvOffer = 2,
    Gameplay = 3,
    Permission = 4,
};

/// What the player did in a window, for interface analytics.
enum class UiAnalyticsAction : std::int32_t
{
    Close = 0,
    Yes = 1,
    No = 2,
    Continue = 3,
    TripleIt = 4,
    Play = 5,
    Buy = 6,
    Open = 7,
    Back = 8,
};

/// The value's name ("GameMenu"), or its number for a value outside the list.
inline std::string ToString(UiAnalyticsType type)
{
    switch (type)
    {
    case UiAnalyticsType::GameMenu:
        return "GameMenu";
    case UiAnalyticsType::IapOffer:
        return "IapOffer";
    case UiAnalyticsType::RvOffer:
        return "RvOffer";
    case UiAnalyticsType::Gameplay:
        return "Gameplay";
    case UiAnalyticsType::Permission:
        return "Permission";
    }
    return std::to_string(static_cast<std::int32_t>(type));
}

/// The value's name ("TripleIt"), or its number for a value outside the list.
inline std::string ToString(UiAnalyticsAction action)
{
    switch (action)
    {
    case UiAnalyticsAction::Close:
        return "Close";
    case UiAnalyticsAction::Yes:
        return "Yes";
    case UiAnalyticsAction::No:
        return "No";
    case UiAnalyticsAction::Continue:
        return "Continue";
    case UiAnalyticsAction::TripleIt:
        return "TripleIt";
    case UiAnalyticsAction::Play:
        return "Play";
    case UiAnalyticsAction::Buy:
        return "Buy";
    case UiAnalyticsAction::Open:
        return "Open";
    case UiAnalyticsAction::Back:
        return "Back";
    }
    return std::to_string(static_cast<std::int32_t>(action));
}

}
