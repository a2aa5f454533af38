#pragma once

#include <cstdint>
#include <string>

namespace snowsling
{

/// How a run was started. The first value is `New` because `new` is a keyword; the other
/// two are capitalised to match.
enum class LevelStartType : std::int32_t
{
    /// The first run after a level has finished loading.
    New = 0,
    /// Another run of the same level.
    Retry = 1,
    /// Restarted from within a run.
    Restart = 2,
};

/// The value's name ("New"), or its number for a value outside the list.
inline std::string ToString(LevelStartType type)
{
    switch (type)
    {
    case LevelStartType::New:
        return "New";
    case LevelStartType::Retry:
        return "Retry";
    case LevelStartType::Restart:
        return "Restart";
    }
    return std::to_string(static_cast<std::int32_t>(type));
}

}
