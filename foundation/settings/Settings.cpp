/*
 * Holds the player's options, the developer flag and two pluggable hooks in one process-wide state
 * object, with local storage as the lasting copy. Init starts logging, sets up the kit and then
 * reads the options into memory; after that the getters answer from memory, and the option setters
 * update memory and storage before they tell listeners or apply the frame rate. The developer flag
 * is read on first use instead, because logging needs it before Init gets to the options. Both
 * hooks must be set before Init to take part in it.
 */
#include "foundation/settings/Settings.h"

#include <exception>
#include <optional>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Statics.h"
#include "engine/core/text/Format.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSettings.h"
#include "foundation/database/DatabaseController.h"
#include "foundation/storage/LocalStorage.h"
#include "kit/YRBCore.h"

namespace snowsling
{

namespace
{

constexpr int kTweensCapacity = 800;

// Options, listeners, the cached developer flag and both hooks sit in one object, so that a single
// reset clears them together.
struct State
{
    engine::Signal<bool> onSFXUpdated;
    bool sfx = false;
    engine::Signal<bool> onMusicUpdated;
    bool music = false;
    engine::Signal<bool> onHapticUpdated;
    bool haptic = false;
    bool batterySaverMode = false;
    // Empty means not read yet, which a plain bool could not tell apart from a stored false.
    std::optional<bool> isDebugEnabled;
    std::shared_ptr<AudioController> audioController;

    std::function<void()> loggerStart;
    std::function<std::shared_ptr<AudioController>()> audioControllerFactory;
};

engine::ProcessState<State> g_state;

State& GetState()
{
    return *g_state;
}

// Prefers the registered logger start; without one it only sets the engine's log switch from
// DebugMode, which may read storage at this point.
void StartLogger()
{
    State& state = GetState();
    if (state.loggerStart)
        state.loggerStart();
    else
        engine::Debug::SetLogEnabled(Settings::DebugMode());
}

void ApplyFrameRate()
{
    if (GetState().batterySaverMode)
    {
        engine::Application::SetTargetFrameRate(Settings::kBatterySaverFrameRate);
        return;
    }
    engine::Application::SetTargetFrameRate(Settings::MaxTargetFrameRate);
    // The rate is read back from the engine, so the line shows the value in force and not just the
    // one requested.
    engine::Debug::Log("[Settings]: Set target frame rate to: " +
                       std::to_string(engine::Application::targetFrameRate()));
}

void SetOption(bool& field, std::string_view key, engine::Signal<bool>& updated, bool value)
{
    // Memory and storage both hold the new value before the listeners run, so a listener that
    // calls the getter or reads the key gets the same answer as its argument.
    field = value;
    LocalStorage::SetInt(key, value ? 1 : 0);
    updated.Invoke(value);
}

}

engine::Signal<bool>& Settings::OnSFXUpdated()
{
    return GetState().onSFXUpdated;
}

engine::Signal<bool>& Settings::OnMusicUpdated()
{
    return GetState().onMusicUpdated;
}

engine::Signal<bool>& Settings::OnHapticUpdated()
{
    return GetState().onHapticUpdated;
}

bool Settings::SFX()
{
    return GetState().sfx;
}

void Settings::SetSFX(bool value)
{
    State& state = GetState();
    SetOption(state.sfx, SFX_KEY, state.onSFXUpdated, value);
}

bool Settings::Music()
{
    return GetState().music;
}

void Settings::SetMusic(bool value)
{
    State& state = GetState();
    SetOption(state.music, MUSIC_KEY, state.onMusicUpdated, value);
}

bool Settings::Haptic()
{
    return GetState().haptic;
}

void Settings::SetHaptic(bool value)
{
    State& state = GetState();
    SetOption(state.haptic, HAPTIC_KEY, state.onHapticUpdated, value);
}

bool Settings::BatterySaverMode()
{
    return GetState().batterySaverMode;
}

void Settings::SetBatterySaverMode(bool value)
{
    GetState().batterySaverMode = value;
    LocalStorage::SetBool(BATTERY_SAVER_KEY, value);
    ApplyFrameRate();
}

bool Settings::DebugMode()
{
    State& state = GetState();
    if (!state.isDebugEnabled)
        state.isDebugEnabled = LocalStorage::GetBool(DEV_MODE_KEY, false);
    return *state.isDebugEnabled;
}

void Settings::SetDebugMode(bool value)
{
    GetState().isDebugEnabled = value;
    LocalStorage::SetBool(DEV_MODE_KEY, value);
    if (value)
        StartLogger();
}

const std::shared_ptr<AudioController>& Settings::GetAudioController()
{
    return GetState().audioController;
}

void Settings::SetAudioController(std::shared_ptr<AudioController> controller)
{
    GetState().audioController = std::move(controller);
}

void Settings::ApplyLogSwitch()
{
    engine::Debug::SetLogEnabled(DebugMode());
}

void Settings::Init()
{
    StartLogger();
    // Has to come before Setup, or the kit's ready notice could be raised with nobody listening.
    DatabaseController::YRBSubscribe();
    try
    {
        kit::YRBCore::Setup();
    }
    catch (const std::exception& e)
    {
        engine::Debug::LogError(engine::Format("Settings init {0}", e.what()));
    }

    State& state = GetState();
    // With nothing stored, sound and vibration start on and music starts off. Just the value 1
    // counts as on, so a stored 2 reads as off. The fields are set directly and not through
    // SetOption, so defaults are not written to storage.
    state.sfx = LocalStorage::GetInt(SFX_KEY, 1) == 1;
    state.haptic = LocalStorage::GetInt(HAPTIC_KEY, 1) == 1;
    state.music = LocalStorage::GetInt(MUSIC_KEY, 0) == 1;
    state.batterySaverMode = LocalStorage::GetBool(BATTERY_SAVER_KEY, false);

    // Runs after the options are read, so a factory that asks for SFX or Music gets the stored
    // values.
    if (state.audioControllerFactory)
        state.audioController = state.audioControllerFactory();

    // Needs the battery saver flag read above; called earlier, it would pick the 60 target even
    // with the saver stored as on.
    ApplyFrameRate();
}

void Settings::LateInit()
{
    engine::TweenSettings& tweens = engine::Tween::settings();
    tweens.warnOnDisabledTarget = false;
    tweens.warnOnEqualEndValue = false;
    // The call takes both capacities, so the current sequence capacity is passed back to leave it
    // unchanged.
    engine::Tween::SetTweensCapacity(kTweensCapacity, engine::Tween::sequencesCapacity());
}

void Settings::SetLoggerStart(std::function<void()> start)
{
    GetState().loggerStart = std::move(start);
}

void Settings::SetAudioControllerFactory(std::function<std::shared_ptr<AudioController>()> factory)
{
    GetState().audioControllerFactory = std::move(factory);
}

void Settings::ResetForTests()
{
    g_state.ResetNow();
}

}
