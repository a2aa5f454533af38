#pragma once

#include <cstdint>
#include <string>

namespace snowsling
{

/// The state of the player's rocket booster, as the booster module stores it.
enum class BoosterState : std::int32_t
{
    /// The booster upgrade track is at level 0.
    Unavailable = 0,
    /// A boost can start now.
    Available = 1,
    /// A boost is running.
    Active = 2,
    /// A boost ended and the run has no charge left.
    Ended = 3,
};

/// The value's name ("Active"), or its number for a value outside the list.
inline std::string ToString(BoosterState state)
{
    switch (state)
    {
    case BoosterState::Unavailable:
        return "Unavailable";
    case BoosterState::Available:
        return "Available";
    case BoosterState::Active:
        return "Active";
    case BoosterState::Ended:
        return "Ended";
    }
    return std::to_string(static_cast<std::int32_t>(state));
}

}
