/*
 * Routes vibration calls to the current backend, which is looked up again on each call, so a swap
 * takes effect from the next one. Amplitudes, frequencies and durations pass through Unit and
 * Seconds first, while presets and Android constants go on unchanged. The capability flags share
 * the same process-wide state, but no play call reads them.
 */
#include "engine/platform/Haptics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Statics.h"
#include "engine/math/Mathf.h"
#include "engine/platform/RecordingHapticsBackend.h"

namespace engine
{

namespace
{

struct HapticsState
{
    RecordingHapticsBackend recording;
    // Null selects the recording member above, so the state needs no pointer into itself.
    IHapticsBackend* backend = nullptr;
    bool supportsHaptics = true;
    bool versionSupported = true;
};

// Fields are put back one by one, so a field added to HapticsState needs its own line here.
ProcessState<HapticsState> g_haptics{[](HapticsState& s) {
    s.recording.Clear();
    s.backend = nullptr;
    s.supportsHaptics = true;
    s.versionSupported = true;
}};

float Unit(float value)
{
    // The finite test comes first because comparisons with NaN are false and a clamp may let it
    // through. Infinity gives 0, not 1, while 1.5 gives 1.
    return std::isfinite(value) ? Mathf::Clamp01(value) : 0.0f;
}

float Seconds(float value)
{
    // -2, NaN and infinity all give 0; a finite duration has no upper limit.
    return std::isfinite(value) ? std::max(value, 0.0f) : 0.0f;
}

}

IHapticsBackend& Haptics::backend()
{
    HapticsState& s = *g_haptics;
    return s.backend != nullptr ? *s.backend : s.recording;
}

void Haptics::SetBackend(IHapticsBackend* backend)
{
    g_haptics->backend = backend;
}

RecordingHapticsBackend& Haptics::recording()
{
    return g_haptics->recording;
}

void Haptics::PlayPreset(HapticPreset preset)
{
    backend().PlayPreset(preset);
}

void Haptics::PlayEmphasis(float amplitude, float frequency)
{
    backend().PlayEmphasis(Unit(amplitude), Unit(frequency));
}

void Haptics::PlayConstant(float amplitude, float frequency, float duration)
{
    backend().PlayConstant(Unit(amplitude), Unit(frequency), Seconds(duration));
}

void Haptics::UpdateContinuous(float amplitude, float frequency)
{
    backend().UpdateContinuous(Unit(amplitude), Unit(frequency));
}

void Haptics::Stop()
{
    backend().Stop();
}

void Haptics::PerformAndroidFeedback(int constant)
{
    backend().PerformAndroidFeedback(constant);
}

void Haptics::SetFallbackPreset(HapticPreset preset)
{
    backend().SetFallbackPreset(preset);
}

bool Haptics::DeviceSupportsHaptics()
{
    return g_haptics->supportsHaptics;
}

void Haptics::SetDeviceSupportsHaptics(bool value)
{
    g_haptics->supportsHaptics = value;
}

bool Haptics::IsVersionSupported()
{
    return g_haptics->versionSupported;
}

void Haptics::SetVersionSupported(bool value)
{
    g_haptics->versionSupported = value;
}

void Haptics::ResetForTests()
{
    g_haptics.ResetNow();
}

}
