#pragma once

#include "engine/core/DateTime.h"

namespace snowsling
{

/// The current time as the game's economy sees it (the developer offset included).
class ITimeProvider
{
public:
    virtual ~ITimeProvider() = default;
    /// Kind Utc.
    virtual engine::DateTime UtcNow() const = 0;
};

}
