#pragma once

#include <optional>
#include <string_view>

#include "engine/core/DateTime.h"
#include "engine/di/IStartable.h"
#include "engine/di/InterfaceList.h"
#include "foundation/services/IAppLifecycleProvider.h"

namespace snowsling
{

/// Keeps the first launch date under FIRST_LAUNCH_DAY_KEY in the UTC form
/// "yyyy-MM-ddTHH:mm:ss.fffffffZ". At start a stored text in exactly that form is taken as it is;
/// any other text that parses as a date and time (ISO 8601 with an offset or without a zone, or
/// the older general date and time of the current or the device's culture) is converted to UTC
/// (from its offset, else from the device's zone), stored back in the UTC form and logged as a
/// migration; a text that does not parse, or no text, makes the device's UTC now the first
/// launch date.
class AppLifecycleService final : public IAppLifecycleProvider, public engine::IStartable
{
public:
    using Interfaces = engine::InterfaceList<IAppLifecycleProvider>;

    static constexpr std::string_view FIRST_LAUNCH_DAY_KEY = "first_launch_day";

    void Start() override;

    /// Loads the date first when Start has not run yet, so services that read it during their own
    /// initialisation get the stored date rather than a default.
    engine::DateTime FirstLaunchDate() const override;
    engine::TimeSpan TimeSinceFirstLaunch() const override;

    /// The stored text as a UTC moment, and whether it was in the UTC form already. Empty when the
    /// text does not parse.
    struct ParsedDate
    {
        engine::DateTime utc;
        bool wasUtcForm = false;
    };
    static std::optional<ParsedDate> ParseStoredDate(std::string_view text);

private:
    void EnsureLoaded() const;

    mutable std::optional<engine::DateTime> _firstLaunchDate;
};

}
