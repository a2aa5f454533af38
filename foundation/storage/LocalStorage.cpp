/*
 * Maps typed values onto the integer, float and string entries of PlayerPrefs. The richer forms
 * build on the simpler ones: a timer is a date under a suffixed key, a date is a string, and a
 * vector is a set of floats, so their writes all end in a setter that saves. Dates are written in
 * one fixed form but read through a parser that also accepts older culture-dependent texts. Apart
 * from the store, the only state is a process-wide set of signals: one for Clear, and one per
 * timer key made on demand.
 */
#include "foundation/storage/LocalStorage.h"

#include <charconv>
#include <cmath>
#include <map>
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Statics.h"
#include "engine/core/text/Culture.h"
#include "engine/core/text/Format.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tween/Tween.h"

namespace snowsling
{

using engine::DateTime;
using engine::PlayerPrefs;
using engine::TimeSpan;

namespace
{

struct State
{
    engine::Signal<> onCleared;
    // Signals cannot move, so the table holds them by pointer.
    std::map<std::string, std::unique_ptr<engine::Signal<>>, std::less<>> timersEvents;
};

engine::ProcessState<State> g_state;

State& GetState()
{
    return *g_state;
}

std::string Suffixed(std::string_view key, std::string_view suffix)
{
    std::string result(key);
    result += suffix;
    return result;
}

std::string_view Trim(std::string_view text)
{
    constexpr std::string_view kSpace = " \t\n\r\v\f";
    const std::size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos)
        return {};
    // A first non-space character exists here, so the backward search finds one too. For " 42 "
    // first is 1 and the last is 2, giving length 2.
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

/// Reads exactly `count` decimal digits at `at`.
bool ReadDigits(std::string_view text, std::size_t at, std::size_t count, int& value)
{
    // Checked before any access, so callers may pass a position at the end of the text. On failure
    // value may hold a partial number and must not be used. Callers ask for 7 digits at most,
    // which fits an int.
    if (at + count > text.size())
        return false;
    value = 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        const char c = text[at + i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

/// A time of day as "H:mm", "H:mm:ss" or "H:mm:ss.f" (1 to 7 fraction digits), hours with one or
/// two digits: the form both date layouts use after the bar.
std::optional<TimeSpan> ParseTimeOfDay(std::string_view text)
{
    const std::size_t firstColon = text.find(':');
    // The colon's position is also the number of hour digits. A text without a colon yields npos
    // and is rejected here as well.
    if (firstColon != 1 && firstColon != 2)
        return std::nullopt;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    if (!ReadDigits(text, 0, firstColon, hours) || !ReadDigits(text, firstColon + 1, 2, minutes))
        return std::nullopt;
    // Steps over the colon and two minute digits: in "9:05" the colon is at 1, so this is 4, the
    // end of the text, and the seconds stay 0.
    std::size_t at = firstColon + 3;
    std::int64_t fractionTicks = 0;
    if (at < text.size())
    {
        if (text[at] != ':' || !ReadDigits(text, at + 1, 2, seconds))
            return std::nullopt;
        at += 3;
        if (at < text.size())
        {
            // Everything after the point counts as fraction, so a trailing "." has 0 digits and is
            // refused, as is any text following the digits.
            const std::size_t digits = text.size() - at - 1;
            int fraction = 0;
            if (text[at] != '.' || digits < 1 || digits > 7 || !ReadDigits(text, at + 1, digits, fraction))
                return std::nullopt;
            // Scales the fraction to seven places, which makes it ticks: ".25" reads as 25 and is
            // multiplied by 10 five times, giving 2500000 ticks, a quarter of a second.
            fractionTicks = fraction;
            for (std::size_t i = digits; i < 7; ++i)
                fractionTicks *= 10;
        }
    }
    // ReadDigits checks only that the characters are digits, so values such as 24:00 or 12:75 are
    // caught here.
    if (hours > 23 || minutes > 59 || seconds > 59)
        return std::nullopt;
    return TimeSpan(hours, minutes, seconds) + TimeSpan(fractionTicks);
}

/// Midnight of the date: ISO "yyyy-MM-dd" first, then the long date of the current culture and of
/// the device's culture (texts written before the culture-independent form).
std::optional<DateTime> ParseDate(std::string_view text)
{
    if (auto iso = DateTime::TryParseExact(text, "yyyy-MM-dd"))
        return iso;
    const engine::CultureInfo& current = engine::CultureInfo::Current();
    if (auto date = DateTime::TryParseExact(text, "D", current))
        return date;
    const engine::CultureInfo& device = engine::CultureInfo::Get(engine::Application::deviceCulture());
    // Comparing addresses is enough to see that both are the same culture object, in which case a
    // second attempt would only repeat the first.
    if (&device != &current)
        return DateTime::TryParseExact(text, "D", device);
    return std::nullopt;
}

std::optional<DateTime> ParseStoredDateTime(std::string_view text)
{
    const std::size_t bar = text.find('|');
    if (bar == std::string_view::npos)
        return std::nullopt;
    std::string_view timePart = text.substr(bar + 1);
    // A second bar ends the time of day; whatever follows it is ignored.
    timePart = timePart.substr(0, timePart.find('|'));
    const std::optional<DateTime> date = ParseDate(text.substr(0, bar));
    const std::optional<TimeSpan> time = ParseTimeOfDay(timePart);
    if (!date || !time)
        return std::nullopt;
    // The text carries no zone, so the clock fields are kept as read and only marked Local.
    return DateTime::SpecifyKind(date->Add(*time), engine::DateTimeKind::Local);
}

std::string FormatStoredDateTime(DateTime value)
{
    std::string text = value.ToString("yyyy-MM-dd");
    text += '|';
    text += value.ToString("HH:mm:ss");
    // The ticks beyond the last whole second, always below 10000000 and so at most seven digits.
    const std::int64_t fraction = value.Ticks() % TimeSpan::TicksPerSecond;
    if (fraction != 0)
    {
        std::string digits = std::to_string(fraction);
        text += '.';
        // The leading zeros keep the place value: 500 ticks are written as ".0000500", which
        // ParseTimeOfDay reads back as 500. Without them ".500" would mean half a second.
        text.append(7 - digits.size(), '0');
        text += digits;
    }
    return text;
}

}

int LocalStorage::GetInt(std::string_view key, int defaultValue)
{
    return PlayerPrefs::GetInt(key, defaultValue);
}

void LocalStorage::SetInt(std::string_view key, int value)
{
    PlayerPrefs::SetInt(key, value);
    PlayerPrefs::Save();
}

bool LocalStorage::GetBool(std::string_view key, bool defaultValue)
{
    return PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) == 1;
}

void LocalStorage::SetBool(std::string_view key, bool value)
{
    SetInt(key, value ? 1 : 0);
}

float LocalStorage::GetFloat(std::string_view key, float defaultValue)
{
    return PlayerPrefs::GetFloat(key, defaultValue);
}

void LocalStorage::SetFloat(std::string_view key, float value)
{
    PlayerPrefs::SetFloat(key, value);
    PlayerPrefs::Save();
}

std::string LocalStorage::GetString(std::string_view key, std::string_view defaultValue)
{
    return PlayerPrefs::GetString(key, defaultValue);
}

void LocalStorage::SetString(std::string_view key, std::string_view value)
{
    PlayerPrefs::SetString(key, value);
    PlayerPrefs::Save();
}

std::int64_t LocalStorage::GetLong(std::string_view key, std::int64_t defaultValue)
{
    if (!PlayerPrefs::HasKey(key))
        return defaultValue;
    const std::string stored = PlayerPrefs::GetString(key);
    std::string_view text = Trim(stored);
    // from_chars takes a minus sign but not a plus sign.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end test is what rejects
    // "12ab". Numbers beyond 64 bits come back as an error and also give the default.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return defaultValue;
    return value;
}

void LocalStorage::SetLong(std::string_view key, std::int64_t value)
{
    SetString(key, std::to_string(value));
}

engine::Vector2 LocalStorage::GetVector2(std::string_view key)
{
    // The components are independent entries, so a missing one reads as 0 while the other keeps
    // its stored value.
    return {GetFloat(Suffixed(key, "_x")), GetFloat(Suffixed(key, "_y"))};
}

void LocalStorage::SetVector2(std::string_view key, engine::Vector2 value)
{
    SetFloat(Suffixed(key, "_x"), value.x);
    SetFloat(Suffixed(key, "_y"), value.y);
}

engine::Vector3 LocalStorage::GetVector3(std::string_view key)
{
    return {GetFloat(Suffixed(key, "_x")), GetFloat(Suffixed(key, "_y")), GetFloat(Suffixed(key, "_z"))};
}

void LocalStorage::SetVector3(std::string_view key, engine::Vector3 value)
{
    SetFloat(Suffixed(key, "_x"), value.x);
    SetFloat(Suffixed(key, "_y"), value.y);
    SetFloat(Suffixed(key, "_z"), value.z);
}

void LocalStorage::SetDateTime(std::string_view key, DateTime value)
{
    SetString(key, FormatStoredDateTime(value));
}

std::optional<DateTime> LocalStorage::TryGetDateTime(std::string_view key)
{
    const std::string text = PlayerPrefs::GetString(key);
    // An absent or empty entry is a normal case and stays silent; only text that fails to parse is
    // worth a warning.
    if (text.empty())
        return std::nullopt;
    std::optional<DateTime> value = ParseStoredDateTime(text);
    if (!value)
        engine::Debug::LogWarning("Stored date under \"" + std::string(key) + "\" cannot be read: \"" + text +
                                  "\"");
    return value;
}

void LocalStorage::SetTimer(std::string_view key, float durationSeconds, std::function<void()> callback)
{
    // Durations come from configuration too: one that cannot be a date stops nothing.
    constexpr float kLongestCountdown = 100.0f * 365.25f * 24.0f * 3600.0f;
    // Written as a negated <= so that NaN, which fails every comparison, is refused along with
    // infinities and spans beyond 100 years. Negative durations within the limit pass and store an
    // end that already lies in the past.
    if (!(std::fabs(durationSeconds) <= kLongestCountdown))
    {
        engine::Debug::LogError(
            engine::Format("LocalStorage: countdown \"{0}\" of {1} s is out of range", key, durationSeconds));
        return;
    }
    // The end is stored, not the duration, so the countdown goes on while the game is closed: 90 s
    // set at 10:00:00 stores 10:01:30, and TryGetTimer at 10:01:00 returns 30.
    SetDateTime(Suffixed(key, TIMER_POSTFIX_KEY), engine::Clock::LocalNow().AddSeconds(durationSeconds));
    // This call runs the callback only. The stored end stays until TryGetTimer clears it or the
    // key is deleted.
    if (callback)
        engine::Tween::DelayedCall(durationSeconds, engine::TweenTime::Real, std::move(callback));
}

std::optional<float> LocalStorage::TryGetTimer(std::string_view key, std::function<void()> callback)
{
    std::string timerKey = Suffixed(key, TIMER_POSTFIX_KEY);
    const std::optional<DateTime> end = TryGetDateTime(timerKey);
    if (!end)
        return std::nullopt;
    const double secondsLeft = (*end - engine::Clock::LocalNow()).TotalSeconds();
    if (secondsLeft <= 0.0)
    {
        // Deleted before the callback runs, so a callback that sets the same countdown again does
        // not lose its new entry.
        DeleteKey(timerKey);
        if (callback)
            callback();
    }
    else if (callback)
    {
        const auto delay = static_cast<float>(secondsLeft);
        engine::Tween::DelayedCall(delay, engine::TweenTime::Real, std::move(callback));
        // A countdown set anew under the same key in the meantime is not this one: keep it.
        std::string stored = PlayerPrefs::GetString(timerKey);
        // The closure owns the key and the stored text, since the caller's view may be gone when
        // it runs. Comparing the text is how it recognises that the entry is still the same
        // countdown.
        engine::Tween::DelayedCall(delay, engine::TweenTime::Real,
                                   [timerKey = std::move(timerKey), stored = std::move(stored)] {
                                       if (PlayerPrefs::GetString(timerKey) == stored)
                                           DeleteKey(timerKey);
                                   });
    }
    // Zero or negative for a countdown that has run out, for example -5 when it ended five seconds
    // ago, which callers can tell from nullopt for none stored.
    return static_cast<float>(secondsLeft);
}

void LocalStorage::DeleteTimer(std::string_view key)
{
    DeleteKey(Suffixed(key, TIMER_POSTFIX_KEY));
}

engine::Connection LocalStorage::AddTimerListener(std::string_view key, std::function<void()> listener)
{
    return TimerEvent(key).Connect(std::move(listener));
}

engine::Signal<>& LocalStorage::TimerEvent(std::string_view key)
{
    auto& events = GetState().timersEvents;
    // The map's transparent comparison takes the view directly, so a string is built only when a
    // new key is inserted.
    auto found = events.find(key);
    if (found == events.end())
        found = events.emplace(std::string(key), std::make_unique<engine::Signal<>>()).first;
    // The signal lives on the heap under its own pointer, so this reference stays valid while
    // other keys are added, until the table is reset.
    return *found->second;
}

engine::Signal<>* LocalStorage::FindTimerEvent(std::string_view key)
{
    auto& events = GetState().timersEvents;
    const auto found = events.find(key);
    // Never inserts, so removing a listener from an unknown key leaves no empty list behind.
    return found == events.end() ? nullptr : found->second.get();
}

bool LocalStorage::HasKey(std::string_view key)
{
    return PlayerPrefs::HasKey(key);
}

void LocalStorage::DeleteKey(std::string_view key)
{
    // Takes the key exactly as stored: a vector's components and a timer need their suffixes,
    // which DeleteTimer adds for timers.
    PlayerPrefs::DeleteKey(key);
    PlayerPrefs::Save();
}

void LocalStorage::Clear()
{
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
    // Raised last, so handlers find the store already empty and values they write are not wiped by
    // this call.
    GetState().onCleared.Invoke();
}

void LocalStorage::DeleteAll()
{
    PlayerPrefs::DeleteAll();
}

engine::Signal<>& LocalStorage::OnCleared()
{
    return GetState().onCleared;
}

void LocalStorage::ResetForTests()
{
    // Signal references taken from TimerEvent must not be used after this, as their lists are
    // dropped.
    g_state.ResetNow();
}

}
