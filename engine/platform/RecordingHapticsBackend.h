/*
 * Defines a haptics backend that stores calls as plain records for later reading. The overrides
 * all feed one private Add, and calls() exposes the resulting queue, oldest first.
 */
#pragma once

#include <cstddef>
#include <deque>
#include <string>

#include "engine/platform/IHapticsBackend.h"

namespace engine
{

enum class HapticCallType
{
    Preset,
    Emphasis,
    Constant,
    UpdateContinuous,
    Stop,
    AndroidFeedback,
    FallbackPreset
};

// The backend fills this by position, so reordering the fields from type to duration would put
// arguments in the wrong place.
struct HapticCall
{
    HapticCallType type = HapticCallType::Preset;
    HapticPreset preset = HapticPreset::None;
    // Amplitude and frequency carry values for Emphasis, Constant and UpdateContinuous, and stay 0
    // for the other types.
    float amplitude = 0.0f;
    float frequency = 0.0f;
    float duration = 0.0f;
    int constant = 0;
    /// Time::unscaledTimeAsDouble() of the call.
    double time = 0.0;

    /// "Preset LightImpact", "Emphasis 0.5 0.25", "Constant 0.5 0.25 1.5",
    /// "UpdateContinuous 0.5 0.25", "Stop", "AndroidFeedback 9", "FallbackPreset LightImpact".
    std::string ToString() const;
};

/// The default backend: vibrates nothing and keeps the most recent calls in order.
class RecordingHapticsBackend final : public IHapticsBackend
{
public:
    static constexpr std::size_t kMaxCalls = 4096;

    void PlayPreset(HapticPreset preset) override;
    void PlayEmphasis(float amplitude, float frequency) override;
    void PlayConstant(float amplitude, float frequency, float duration) override;
    void UpdateContinuous(float amplitude, float frequency) override;
    void Stop() override;
    void PerformAndroidFeedback(int constant) override;
    void SetFallbackPreset(HapticPreset preset) override;

    // This is the live queue, not a snapshot: later calls and Clear change it.
    const std::deque<HapticCall>& calls() const { return _calls; }
    void Clear() { _calls.clear(); }

private:
    void Add(HapticCall call);

    std::deque<HapticCall> _calls;
};

}
