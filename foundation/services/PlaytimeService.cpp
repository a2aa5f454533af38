/*
 * Keeps a running total of play time by folding the advance of the unscaled clock into a stored
 * float. Start loads the total and marks the clock; each Save adds the time since that mark, moves
 * the mark to now and writes the total, so no stretch of time is counted twice however many
 * triggers fire. Readers get the saved part plus the part since the mark.
 */
#include "foundation/services/PlaytimeService.h"

#include <algorithm>

#include "engine/async/Async.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/text/Format.h"
#include "foundation/settings/Settings.h"
#include "foundation/storage/LocalStorage.h"

namespace snowsling
{

namespace
{

void DeveloperLog(std::string_view text)
{
    if (Settings::DebugMode())
        engine::Debug::Log(text);
}

}

PlaytimeService::~PlaytimeService()
{
    // The loop's frame points at this object; it must never resume after we are gone.
    StopListening();
}

void PlaytimeService::Start()
{
    _startTime = engine::Time::unscaledTimeAsDouble();
    _loadedPlaytime = LocalStorage::GetFloat(PLAYTIME_KEY, 0.0f);
    _started = true;
    _quitConnection = engine::Application::quitting().Connect([this] { Save(); });
    _focusConnection =
        engine::Application::focusChanged().Connect([this](bool focused) { OnFocusChanged(focused); });
    DeveloperLog(engine::Format("[PlaytimeService] Started. Initial playtime: {0:F2}s", _loadedPlaytime));
    AutoSaveLoop(_cancellation.Token()).Forget();
}

void PlaytimeService::Dispose()
{
    if (!_started)
        return;
    StopListening();
    Save();
    DeveloperLog("[PlaytimeService] Disposed and final data saved.");
    // Makes a second Dispose return at the check above.
    _started = false;
}

void PlaytimeService::StopListening()
{
    _quitConnection.Disconnect();
    _focusConnection.Disconnect();
    _cancellation.Cancel();
}

engine::Task<> PlaytimeService::AutoSaveLoop(engine::CancellationToken token)
{
    while (!token.IsCancellationRequested())
    {
        // The wait runs on scaled time while the total counts unscaled time: at half game speed a
        // save comes after 120 unscaled seconds and adds all 120.
        co_await engine::Async::Delay(kAutoSaveIntervalSeconds, engine::TimeKind::Scaled, token);
        Save();
        DeveloperLog(engine::Format("[PlaytimeService] Periodic auto-save completed. Total: {0:F2}s",
                                    TotalPlaytime()));
    }
}

void PlaytimeService::OnFocusChanged(bool focused)
{
    if (focused)
        return;
    DeveloperLog("[PlaytimeService] Application lost focus. Triggering save.");
    Save();
}

void PlaytimeService::Save()
{
    const double now = engine::Time::unscaledTimeAsDouble();
    // No frame has run yet: there is nothing to add, and the clock may not be set up.
    if (now == 0.0)
        return;
    // A clock that reads earlier than the mark adds nothing instead of shrinking the total. With
    // 100 loaded, the mark at 5 and now at 65, the total becomes 160 and the mark 65; another Save
    // in the same frame then adds 0.
    _loadedPlaytime += static_cast<float>(std::max(0.0, now - _startTime));
    _startTime = now;
    LocalStorage::SetFloat(PLAYTIME_KEY, _loadedPlaytime);
    DeveloperLog(engine::Format(
        "[PlaytimeService] Data persisted to LocalStorage. Total accumulated: {0:F2}s", _loadedPlaytime));
}

float PlaytimeService::TotalPlaytime() const
{
    // After a save at 160, twelve more seconds read as 172 here although storage still holds 160.
    return _loadedPlaytime + SessionPlaytime();
}

float PlaytimeService::SessionPlaytime() const
{
    // The subtraction is done in double and only the difference is narrowed, so a large clock
    // value does not cost precision.
    return static_cast<float>(engine::Time::unscaledTimeAsDouble() - _startTime);
}

}
