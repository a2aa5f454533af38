#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/Signal.h"

namespace snowsling
{

/// The game's audio control; defined by the audio layer, which registers how to make it.
class AudioController;

/// The player's options (sound effects, music, vibration, battery saver) and the developer-mode
/// flag, kept in stored preferences, plus the load-time hooks that start the game (ApplyLogSwitch,
/// Init, LateInit).
///
/// Every option reads false until Init has read the stored values. Setters store at once (1 or 0)
/// and then apply: the sound, music and vibration setters raise their event with the new value,
/// also when the value did not change; the battery saver applies the frame rate. Game thread only.
///
/// Two seams keep this layer below the developer tools and the audio layer:
/// - the logger start (SetLoggerStart) is what Init's first step and switching developer mode on
///   call. The developer tools register their gameplay logger there (GameplayLogger::Install)
///   before Init. Without one, only the log switch itself is set (log output on exactly in
///   developer mode).
/// - the audio controller factory (SetAudioControllerFactory) makes the controller in Init.
///   Without one the controller stays as it is (empty unless set).
/// Both seams are cleared by engine::ResetAllStatics with the rest of the state.
struct Settings
{
    static constexpr std::string_view SFX_KEY = "options_sfx";
    static constexpr std::string_view MUSIC_KEY = "options_music";
    static constexpr std::string_view HAPTIC_KEY = "options_haptic";
    static constexpr std::string_view DEV_MODE_KEY = "dev";
    static constexpr std::string_view BATTERY_SAVER_KEY = "options_battery_aver";
    static constexpr int MaxTargetFrameRate = 60;
    /// The frame-rate target while the battery saver is on.
    static constexpr int kBatterySaverFrameRate = 30;

    /// Raised inside the setters, after the value was stored.
    static engine::Signal<bool>& OnSFXUpdated();
    static engine::Signal<bool>& OnMusicUpdated();
    static engine::Signal<bool>& OnHapticUpdated();

    static bool SFX();
    static void SetSFX(bool value);
    static bool Music();
    static void SetMusic(bool value);
    static bool Haptic();
    static void SetHaptic(bool value);
    static bool BatterySaverMode();
    /// Stores the flag, then applies the frame rate at once. No event.
    static void SetBatterySaverMode(bool value);

    /// The stored "dev" flag (false when absent), read on first use and remembered after that.
    static bool DebugMode();
    /// Remembers and stores the flag; when it is true, then starts the logger, so logging begins
    /// in this call (the logger reads DebugMode, so the value is in place first). Switching it off
    /// stops nothing: the log file and log output stay as they are for this run.
    static void SetDebugMode(bool value);

    /// The controller Init made (or that was set); null until then.
    static const std::shared_ptr<AudioController>& GetAudioController();
    static void SetAudioController(std::shared_ptr<AudioController> controller);

    /// Log output on exactly in developer mode (engine::Debug::SetLogEnabled(DebugMode())), and
    /// nothing else: no logger start, so no log file yet. The first load-time hook, before the
    /// splash screen: the engine's log output is on until told otherwise, and the start-up timer's
    /// first line, before Init, would otherwise reach the console outside developer mode too.
    static void ApplyLogSwitch();

    /// Before the first scene loads, in this order: starts the logger; lets the configuration
    /// database listen for the kit's ready notice; starts the kit (a failure is logged as
    /// "Settings init <what>" and start-up goes on); reads the options (no events); makes the
    /// audio controller; applies the frame rate.
    static void Init();
    /// After the first scene has loaded: the tween facility's warnings for inactive targets and
    /// for equal end values go off, and it makes room for 800 tweens.
    static void LateInit();

    /// What Init and SetDebugMode(true) call to start logging. An empty function removes it.
    static void SetLoggerStart(std::function<void()> start);
    /// How Init makes the audio controller. An empty function removes it.
    static void SetAudioControllerFactory(std::function<std::shared_ptr<AudioController>()> factory);

    /// Back to the state before Init, seams removed (run by engine::ResetAllStatics).
    static void ResetForTests();
};

}
