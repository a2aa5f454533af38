#pragma once

#include <string_view>

#include "engine/async/CancellationTokenSource.h"
#include "engine/async/Task.h"
#include "engine/core/Signal.h"
#include "engine/di/IDisposable.h"
#include "engine/di/IStartable.h"
#include "engine/di/InterfaceList.h"
#include "foundation/services/IPlaytimeService.h"

namespace snowsling
{

/// Accumulates play time in unscaled game seconds under PLAYTIME_KEY. Saves once per minute of
/// game time, when the application loses focus, at the quit notice and at dispose. The
/// developer-mode log lines are written only while Settings::DebugMode() is on.
class PlaytimeService final : public IPlaytimeService, public engine::IStartable, public engine::IDisposable
{
public:
    using Interfaces = engine::InterfaceList<IPlaytimeService>;

    static constexpr std::string_view PLAYTIME_KEY = "user_total_playtime";
    /// Game-time seconds between two automatic saves.
    static constexpr float kAutoSaveIntervalSeconds = 60.0f;

    PlaytimeService() = default;
    ~PlaytimeService() override;
    PlaytimeService(const PlaytimeService&) = delete;
    PlaytimeService& operator=(const PlaytimeService&) = delete;

    /// Loads the stored total, subscribes to the quit and focus notices and starts the
    /// auto-save loop.
    void Start() override;
    /// Removes the subscriptions, stops the loop and saves a last time. Does nothing when Start
    /// never ran: the stored total was not loaded, so a save would overwrite it.
    void Dispose() override;

    float TotalPlaytime() const override;
    float SessionPlaytime() const override;

private:
    engine::Task<> AutoSaveLoop(engine::CancellationToken token);
    void OnFocusChanged(bool focused);
    void Save();
    void StopListening();

    double _startTime = 0.0;
    float _loadedPlaytime = 0.0f;
    bool _started = false;
    engine::CancellationTokenSource _cancellation;
    engine::Connection _quitConnection;
    engine::Connection _focusConnection;
};

}
