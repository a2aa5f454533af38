#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/DateTime.h"
#include "engine/core/Signal.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace snowsling
{

/// The one entry to the stored preferences (engine::PlayerPrefs), with the typed forms the game
/// needs. Every setter and deleter is committed at once (the store commits each change itself).
///
/// Stored forms: booleans as the integers 1/0; 64-bit integers as their decimal text; vectors as
/// one float per component under key + "_x", "_y", "_z"; dates as the text "yyyy-MM-dd|HH:mm:ss"
/// with ".fffffff" appended when the second has a fraction (local time, no zone); countdowns as the
/// date of their end under key + TIMER_POSTFIX_KEY.
///
/// Absent keys read as the given default (0, 0.0, "", false, a zero vector). A key holding a value
/// of another type reads as absent. Game thread only.
struct LocalStorage
{
    static constexpr std::string_view TIMER_POSTFIX_KEY = "_timer";

    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    /// True exactly when the stored integer, or the default as 1/0 when none is stored, is 1:
    /// a stored 2 reads as false.
    static bool GetBool(std::string_view key, bool defaultValue = false);
    static void SetBool(std::string_view key, bool value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);
    /// The stored text as a decimal 64-bit integer (sign allowed, white space around it ignored);
    /// the default when absent, not a number or out of range.
    static std::int64_t GetLong(std::string_view key, std::int64_t defaultValue = 0);
    static void SetLong(std::string_view key, std::int64_t value);
    static engine::Vector2 GetVector2(std::string_view key);
    static void SetVector2(std::string_view key, engine::Vector2 value);
    static engine::Vector3 GetVector3(std::string_view key);
    static void SetVector3(std::string_view key, engine::Vector3 value);

    /// Writes the value's own date and time fields as they are (kind is not converted).
    static void SetDateTime(std::string_view key, engine::DateTime value);
    /// The stored date and time, kind Local. Reads the form SetDateTime writes and also the older
    /// "<long date of the current culture or the device's culture>|<time span>" form. nullopt when
    /// the key is absent or empty; nullopt with a warning when the text is neither form.
    static std::optional<engine::DateTime> TryGetDateTime(std::string_view key);

    /// Stores the end of a countdown `durationSeconds` from the device's local time now. With a
    /// callback, also calls it once after that many seconds of real (unscaled) time.
    static void SetTimer(std::string_view key, float durationSeconds, std::function<void()> callback = {});
    /// The seconds from now to the stored end of the countdown, nullopt when none is stored. When
    /// they are 0 or less the countdown is deleted and the callback (if any) called at once. When
    /// time remains and a callback is given, the callback is called after that many seconds of real
    /// time and the countdown deleted then (unless it was set anew meanwhile); without a callback
    /// nothing is scheduled.
    static std::optional<float> TryGetTimer(std::string_view key, std::function<void()> callback = {});
    static void DeleteTimer(std::string_view key);

    /// Listener lists per countdown key, for others to raise: this facade never raises them.
    /// Bound member functions and free functions have identity (a duplicate is ignored); a plain
    /// callable is removed through its Connection.
    template <auto Method, class C>
    static bool AddTimerListener(std::string_view key, C* receiver)
    {
        return TimerEvent(key).template Connect<Method>(receiver);
    }
    template <auto Method, class C>
    static bool RemoveTimerListener(std::string_view key, C* receiver)
    {
        engine::Signal<>* event = FindTimerEvent(key);
        return event != nullptr && event->template Disconnect<Method>(receiver);
    }
    template <auto Function>
    static bool AddTimerListener(std::string_view key)
    {
        return TimerEvent(key).template Connect<Function>();
    }
    template <auto Function>
    static bool RemoveTimerListener(std::string_view key)
    {
        engine::Signal<>* event = FindTimerEvent(key);
        return event != nullptr && event->template Disconnect<Function>();
    }
    [[nodiscard]] static engine::Connection AddTimerListener(std::string_view key,
                                                             std::function<void()> listener);
    /// The key's listener list, made when missing.
    static engine::Signal<>& TimerEvent(std::string_view key);
    /// The key's listener list, or nullptr when no listener was ever added for it.
    static engine::Signal<>* FindTimerEvent(std::string_view key);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);

    /// Deletes every stored preference, saves, then raises OnCleared once, synchronously, to its
    /// handlers in subscription order. Save files are not touched.
    static void Clear();
    /// Deletes every stored preference without any notice.
    static void DeleteAll();
    /// Raised by Clear after the wipe.
    static engine::Signal<>& OnCleared();

    /// Drops OnCleared's handlers and every listener list (run by ResetAllStatics).
    static void ResetForTests();
};

}
