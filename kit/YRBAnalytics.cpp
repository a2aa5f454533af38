/*
 * Turns each analytics event into one JSON line, keeps the event in the shared kit state and
 * appends the line to a file in the data folder. LogEvent stores the event before it writes, so a
 * failed write costs only the file copy. The remote value lookup and the ready signal use the same
 * state, which YRBCore::Setup fills and raises.
 */
#include "kit/YRBAnalytics.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/text/Culture.h"
#include "engine/core/text/Format.h"
#include "engine/storage/Files.h"
#include "kit/KitState.h"
#include "kit/YRBJson.h"

namespace kit
{

namespace
{

constexpr const char* kAnalyticsFile = "analytics.jsonl";

// Only the name and params need YRBJson, which escapes line breaks inside texts, so one event
// stays on one line. An event "x" without params gives {"name":"x","params":{},"time":"..."}.
std::string EventLine(const KitRecorder::Event& event)
{
    std::string line = "{\"name\":";
    line += YRBJson::Serialize(Value(event.name));
    line += ",\"params\":";
    line += YRBJson::Serialize(event.params);
    line += ",\"time\":\"";
    // The Z is literal text in the pattern; it is true because LogEvent stamps events with UtcNow.
    line += event.time.ToString("yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fff'Z'", engine::CultureInfo::Invariant());
    line += "\"}\n";
    return line;
}

/// Appends the line; the reason on failure, empty on success.
std::string Append(const std::string& line)
{
    const std::filesystem::path& folder = engine::Application::persistentDataPath();
    if (folder.empty())
        return "no data folder is set";
    if (!engine::Files::Exists(folder))
    {
        if (const engine::FileStatus made = engine::Files::CreateFolders(folder); !made)
            return made.error;
    }
    // Append mode keeps the earlier lines, and binary mode keeps "\n" from becoming "\r\n" on
    // Windows.
    std::ofstream file(folder / kAnalyticsFile, std::ios::out | std::ios::app | std::ios::binary);
    if (!file)
        return "cannot open " + (folder / kAnalyticsFile).string();
    file << line;
    // Closing flushes the buffer, so a full disk shows in the check below instead of going
    // unnoticed in the destructor.
    file.close();
    if (!file)
        return "cannot write " + (folder / kAnalyticsFile).string();
    return {};
}

}

engine::Signal<const std::string&>& YRBAnalytics::OnRemoteConfigReadyEvent()
{
    return detail::State().ready;
}

std::string YRBAnalytics::GetStringValue(std::string_view key)
{
    const auto& remote = detail::State().data.remote;
    const auto found = remote.find(key);
    return found != remote.end() ? found->second : std::string();
}

void YRBAnalytics::LogEvent(std::string_view name, const ValueMap& params, bool timed, bool internal)
{
    // The kit reports advert revenue itself; the game sending it too would count it twice.
    if (name == "ad_impression")
    {
        engine::Debug::LogWarning("[YRB] ad_impression is not accepted");
        return;
    }
    detail::KitState::Data& data = detail::State().data;
    KitRecorder::Event event{std::string(name), params, engine::Clock::UtcNow(), timed, internal};
    // Built before the event is moved into the recorder, as `event` must not be read after that.
    const std::string line = EventLine(event);
    data.events.push_back(std::move(event));

    // Append runs for each accepted event, also after a failure; writeWarned holds back only the
    // repeated warning.
    if (const std::string failure = Append(line); !failure.empty() && !data.writeWarned)
    {
        data.writeWarned = true;
        engine::Debug::LogWarning(engine::Format(
            "[YRB] analytics events are not written to {0} ({1}); they are kept in memory only",
            kAnalyticsFile, failure));
    }
}

void YRBAnalytics::GetGeoCodeWhenReady(std::function<void(const std::string&)> callback)
{
    std::string region = engine::Application::deviceRegion();
    // std::toupper is undefined for negative values, hence the unsigned char parameter.
    std::ranges::transform(region, region.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    detail::PostToNextFrameGuarded([callback = std::move(callback), region = std::move(region)] {
        if (callback)
            callback(region);
    });
}

}
