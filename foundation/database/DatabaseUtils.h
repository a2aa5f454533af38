#pragma once

#include <string_view>

namespace snowsling
{

struct DatabaseUtils
{
    /// Ends the remote file name of a data set whose replacement a developer forced.
    static constexpr std::string_view CHEAT_OVERRIDE_SUFFIX = " Override";

    /// True when the player sees the shipped table of the data set (empty: the main data set)
    /// rather than a remotely supplied one. Also true while the database is not initialised, has
    /// no controller or configuration, or knows no such data set. Only whole-file replacements
    /// count: remote single-cell overrides do not make a data set non-control.
    static bool IsControlGroup(std::string_view dataSetId);
};

}
