#pragma once

#include <string_view>

namespace engine
{

/// The platform's named vibration patterns.
enum class HapticPreset
{
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
    None
};

std::string_view HapticPresetName(HapticPreset preset);

/// Android's view haptic-feedback constants (the values Android defines).
struct AndroidHapticFeedback
{
    static constexpr int LongPress = 0;
    static constexpr int VirtualKey = 1;
    static constexpr int KeyboardTap = 3;
    static constexpr int ClockTick = 4;
    static constexpr int TextHandleMove = 9;
};

/// What actually vibrates. Amplitudes and frequencies arrive clamped to 0..1, durations
/// in seconds and not negative. Calls come from the game thread.
class IHapticsBackend
{
public:
    virtual ~IHapticsBackend() = default;
    virtual void PlayPreset(HapticPreset preset) = 0;
    /// One short, strong pulse.
    virtual void PlayEmphasis(float amplitude, float frequency) = 0;
    /// A steady vibration for `duration` seconds.
    virtual void PlayConstant(float amplitude, float frequency, float duration) = 0;
    /// Changes the running constant vibration's amplitude and frequency.
    virtual void UpdateContinuous(float amplitude, float frequency) = 0;
    virtual void Stop() = 0;
    virtual void PerformAndroidFeedback(int constant) = 0;
    /// The preset played instead of constant vibration on devices that cannot do it.
    virtual void SetFallbackPreset(HapticPreset preset) = 0;
};

}
