#include "kit/YRBCore.h"

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/LimitedLog.h"
#include "engine/core/text/Format.h"
#include "engine/storage/Files.h"
#include "kit/KitError.h"
#include "kit/KitState.h"

namespace kit
{

namespace
{

using Json = nlohmann::ordered_json;

constexpr const char* kRemoteConfigFile = "remote_config.json";
constexpr const char* kSettingsFile = "kit_settings.json";

std::string Compact(const Json& json)
{
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Far beyond anything the files need; writing a value back as text recurses once per level, so a
// hostile nesting must not reach it.
constexpr int kMaxDepth = 64;

// Warnings about one settings file past this many are counted, not logged.
constexpr std::size_t kMaxWarningsPerFile = 5;

/// A numeric setting's sane range; a value outside it is clamped, with a warning.
struct SettingRange
{
    const char* key;
    double min;
    double max;
};

// An accepted advert stays open this long; real ones last seconds, and a day-long one would keep
// every later advert refused.
constexpr SettingRange kAdSecondsRange{"adSeconds", 0.0, 300.0};

/// The file's top-level object; empty (silently) when the file is absent, empty with one logged
/// error when it cannot be read (not a regular file, larger than YRBCore::kMaxInputFileBytes),
/// nests deeper than kMaxDepth or holds anything but a JSON object.
std::optional<Json> ReadObject(const std::filesystem::path& file)
{
    const engine::FileResult<std::string> text =
        engine::Files::ReadText(file, {.maxBytes = YRBCore::kMaxInputFileBytes});
    if (!text)
    {
        if (!text.notFound)
            engine::Debug::LogError(engine::Format("[YRB] cannot read {0}: {1}", file.string(), text.error));
        return std::nullopt;
    }
    bool tooDeep = false;
    // The parser itself does not recurse; containers past the limit are dropped as they are read.
    const auto limitDepth = [&tooDeep](int depth, Json::parse_event_t event, Json&) {
        const bool opens =
            event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
        if (opens && depth >= kMaxDepth)
            tooDeep = true;
        return !tooDeep;
    };
    Json json = Json::parse(text.value, limitDepth, false);
    if (tooDeep)
    {
        engine::Debug::LogError(engine::Format("[YRB] {0} nests deeper than {1} levels; it is ignored",
                                               file.string(), kMaxDepth));
        return std::nullopt;
    }
    if (json.is_discarded() || !json.is_object())
    {
        engine::Debug::LogError(
            engine::Format("[YRB] {0} is not a JSON object; it is ignored", file.string()));
        return std::nullopt;
    }
    return json;
}

void WarnUnknown(engine::LimitedLog& warnings, std::string_view key, const Json& value)
{
    warnings.Write([&] {
        return engine::Format("[YRB] {0}: unknown value {1} for \"{2}\"; the default is kept", kSettingsFile,
                              Compact(value), key);
    });
}

/// `value` within `range`; outside it the nearest bound, with a warning naming the setting, the
/// value and the range.
double Clamped(engine::LimitedLog& warnings, const SettingRange& range, const Json& value)
{
    const double number = value.get<double>();
    if (number >= range.min && number <= range.max)
        return number;
    const double used = number < range.min ? range.min : range.max;
    warnings.Write([&] {
        return engine::Format("[YRB] {0}: \"{1}\" {2} is outside [{3}, {4}]; {5} is used", kSettingsFile,
                              range.key, Compact(value), range.min, range.max, used);
    });
    return used;
}

std::optional<AdOutcome> ParseOutcome(const Json& value)
{
    if (value == "shown")
        return AdOutcome::Shown;
    if (value == "not_ready")
        return AdOutcome::NotReady;
    if (value == "failed")
        return AdOutcome::Failed;
    return std::nullopt;
}

std::optional<ConsentType> ParseConsent(const Json& value)
{
    for (const ConsentType type :
         {ConsentType::UA, ConsentType::NPA, ConsentType::PA, ConsentType::NE, ConsentType::UNKNOWN})
    {
        if (value.is_string() && value.get_ref<const std::string&>() == ConsentTypeName(type))
            return type;
    }
    return std::nullopt;
}

void ApplySettingsFile(KitSettings& settings)
{
    const std::optional<Json> json = ReadObject(engine::Application::persistentDataPath() / kSettingsFile);
    if (!json)
        return;
    engine::LimitedLog warnings(engine::LogType::Warning, kSettingsFile, kMaxWarningsPerFile);
    for (const auto& [key, value] : json->items())
    {
        if (key == "rewarded" || key == "interstitial")
        {
            if (const std::optional<AdOutcome> outcome = ParseOutcome(value))
                (key == "rewarded" ? settings.rewarded : settings.interstitial) = *outcome;
            else
                WarnUnknown(warnings, key, value);
        }
        else if (key == "consent")
        {
            if (const std::optional<ConsentType> consent = ParseConsent(value))
                settings.consent = *consent;
            else
                WarnUnknown(warnings, key, value);
        }
        else if (key == "adSeconds")
        {
            if (value.is_number())
                settings.adSeconds = Clamped(warnings, kAdSecondsRange, value);
            else
                WarnUnknown(warnings, key, value);
        }
        else if (key == "failSetup")
        {
            if (value.is_boolean())
                settings.failSetup = value.get<bool>();
            else
                WarnUnknown(warnings, key, value);
        }
        else
        {
            warnings.Write([&] {
                return engine::Format("[YRB] {0}: unknown key \"{1}\" is ignored", kSettingsFile, key);
            });
        }
    }
}

void ReadRemoteConfig(detail::KitState::Data& data)
{
    const std::optional<Json> json =
        ReadObject(engine::Application::persistentDataPath() / kRemoteConfigFile);
    if (!json)
        return;
    for (const auto& [key, value] : json->items())
    {
        // null says "no value": it must not become the text "null" in a configured cell.
        if (!value.is_null())
            data.remote[key] = value.is_string() ? value.get<std::string>() : Compact(value);
    }
    data.remoteText = Compact(*json);
}

void PostReadyNotice(detail::KitState::Data& data)
{
    if (data.readyPosted)
        return;
    data.readyPosted = true;
    // The ready notice always comes, also without remote values or after a failed start, so
    // nothing waiting for it hangs; and never inside Setup, as the real kit answers from its own
    // thread later. A listener that throws is logged and the next one is still told: the
    // database is one of them, and start-up waits for it.
    detail::PostToNextFrameGuarded([] {
        detail::KitState& current = detail::State();
        const std::string text = current.data.remoteText;
        current.ready.InvokeEach([](auto&& call) { engine::Guarded(call); }, text);
    });
}

}

void YRBCore::Setup()
{
    detail::KitState& state = detail::State();
    if (state.data.setUp)
        return;
    ApplySettingsFile(state.data.settings);
    if (state.data.settings.failSetup)
    {
        PostReadyNotice(state.data);
        throw KitError("kit setup failed (failSetup is set)");
    }

    ReadRemoteConfig(state.data);
    if (const engine::FileStatus made = engine::Files::CreateFolders(DownloadFolder()); !made)
        engine::Debug::LogError("[YRB] cannot make the download folder: " + made.error);
    state.data.setUp = true;
    PostReadyNotice(state.data);
}

bool YRBCore::IsSetUp()
{
    return detail::State().data.setUp;
}

std::filesystem::path YRBCore::DownloadFolder()
{
    return engine::Application::persistentDataPath() / "yrb_downloads";
}

}
