#pragma once

#include "engine/platform/IHapticsBackend.h"

namespace engine
{

class RecordingHapticsBackend;

/// The process-wide entry to the device's vibration. Forwards every call to the installed
/// backend (a RecordingHapticsBackend unless one was set), clamping amplitude and frequency
/// to 0..1 and durations to at least 0. The capability answers are settable facts about
/// the device; they are reported, not enforced: callers choose their fallback.
/// Reset by ResetAllStatics.
struct Haptics
{
    static void PlayPreset(HapticPreset preset);
    static void PlayEmphasis(float amplitude, float frequency);
    static void PlayConstant(float amplitude, float frequency, float duration);
    static void UpdateContinuous(float amplitude, float frequency);
    static void Stop();
    static void PerformAndroidFeedback(int constant);
    static void SetFallbackPreset(HapticPreset preset);

    /// The device can play emphasis pulses and constant vibration (true by default).
    static bool DeviceSupportsHaptics();
    static void SetDeviceSupportsHaptics(bool value);
    /// The system version meets the advanced haptics requirements (true by default).
    static bool IsVersionSupported();
    static void SetVersionSupported(bool value);

    static IHapticsBackend& backend();
    /// Not owned; it must stay alive while installed. Null restores the recording backend.
    static void SetBackend(IHapticsBackend* backend);
    static RecordingHapticsBackend& recording();

    static void ResetForTests();
};

}
