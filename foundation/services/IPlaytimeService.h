#pragma once

namespace snowsling
{

/// Play time in seconds of unscaled game time.
class IPlaytimeService
{
public:
    virtual ~IPlaytimeService() = default;
    /// The saved play time plus the unscaled seconds since the last save.
    virtual float TotalPlaytime() const = 0;
    /// The unscaled seconds since the last save.
    virtual float SessionPlaytime() const = 0;
};

}
