#include "foundation/services/AppLifecycleService.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/text/Culture.h"
#include "foundation/storage/LocalStorage.h"

namespace snowsling
{

namespace
{

using engine::DateTime;
using engine::DateTimeKind;

// The round-trip pattern; on a Utc value its zone is written "Z".
constexpr std::string_view kUtcFormat = "o";

std::string ToUtcText(DateTime utc)
{
    return DateTime::SpecifyKind(utc, DateTimeKind::Utc).ToString(kUtcFormat);
}

// The older writers used the general date and time of whatever culture was current, so try the
// game's current culture first, then the device's.
std::optional<DateTime> TryParseLegacy(std::string_view text)
{
    if (auto iso = DateTime::TryParseIso8601(text))
        return iso;
    const engine::CultureInfo& current = engine::CultureInfo::Current();
    if (auto general = DateTime::TryParseExact(text, "G", current))
        return general;
    const engine::CultureInfo& device = engine::CultureInfo::Get(engine::Application::deviceCulture());
    if (&device != &current)
        return DateTime::TryParseExact(text, "G", device);
    return std::nullopt;
}

}

std::optional<AppLifecycleService::ParsedDate> AppLifecycleService::ParseStoredDate(std::string_view text)
{
    const std::optional<DateTime> parsed = TryParseLegacy(text);
    if (!parsed)
        return std::nullopt;
    // Unspecified and Local values are taken as the device's local time; values read with an
    // offset arrive as Local already converted from it.
    const DateTime utc = parsed->ToUniversalTime();
    const bool wasUtcForm = parsed->Kind() == DateTimeKind::Utc && ToUtcText(utc) == text;
    return ParsedDate{utc, wasUtcForm};
}

void AppLifecycleService::Start()
{
    EnsureLoaded();
}

void AppLifecycleService::EnsureLoaded() const
{
    if (_firstLaunchDate)
        return;
    if (LocalStorage::HasKey(FIRST_LAUNCH_DAY_KEY))
    {
        const std::string stored = LocalStorage::GetString(FIRST_LAUNCH_DAY_KEY);
        if (const std::optional<ParsedDate> parsed = ParseStoredDate(stored))
        {
            _firstLaunchDate = parsed->utc;
            if (!parsed->wasUtcForm)
            {
                LocalStorage::SetString(FIRST_LAUNCH_DAY_KEY, ToUtcText(parsed->utc));
                engine::Debug::Log("[UserProfile] Migrated legacy date to UTC.");
            }
            return;
        }
        engine::Debug::LogWarning("[UserProfile] Unreadable first launch date \"" + stored +
                                  "\"; the first launch is taken as now.");
    }
    _firstLaunchDate = engine::Clock::UtcNow();
    LocalStorage::SetString(FIRST_LAUNCH_DAY_KEY, ToUtcText(*_firstLaunchDate));
}

engine::DateTime AppLifecycleService::FirstLaunchDate() const
{
    EnsureLoaded();
    return *_firstLaunchDate;
}

engine::TimeSpan AppLifecycleService::TimeSinceFirstLaunch() const
{
    return engine::Clock::UtcNow() - FirstLaunchDate();
}

}
