/*
 * Turns every haptics request into a HapticCall record instead of a vibration. Each override fills
 * in the fields that its kind of call has and hands the record to Add, which stamps the time and
 * keeps the queue bounded. ToString gives a record a short text form, with preset names from
 * HapticPresetName.
 */
#include "engine/platform/RecordingHapticsBackend.h"

#include "engine/core/Time.h"
#include "engine/core/text/Format.h"

namespace engine
{

// The switch has no default label, so a compiler can warn when a new preset has no name here. A
// value outside the listed ones falls through to "?".
std::string_view HapticPresetName(HapticPreset preset)
{
    switch (preset)
    {
    case HapticPreset::Selection:
        return "Selection";
    case HapticPreset::Success:
        return "Success";
    case HapticPreset::Warning:
        return "Warning";
    case HapticPreset::Failure:
        return "Failure";
    case HapticPreset::LightImpact:
        return "LightImpact";
    case HapticPreset::MediumImpact:
        return "MediumImpact";
    case HapticPreset::HeavyImpact:
        return "HeavyImpact";
    case HapticPreset::RigidImpact:
        return "RigidImpact";
    case HapticPreset::SoftImpact:
        return "SoftImpact";
    case HapticPreset::None:
        return "None";
    }
    return "?";
}

// Prints only the arguments that belong to the call's type. The time is left out, so equal calls
// made at different moments give equal text.
std::string HapticCall::ToString() const
{
    switch (type)
    {
    case HapticCallType::Preset:
        return Format("Preset {0}", HapticPresetName(preset));
    case HapticCallType::Emphasis:
        return Format("Emphasis {0} {1}", amplitude, frequency);
    case HapticCallType::Constant:
        return Format("Constant {0} {1} {2}", amplitude, frequency, duration);
    case HapticCallType::UpdateContinuous:
        return Format("UpdateContinuous {0} {1}", amplitude, frequency);
    case HapticCallType::Stop:
        return "Stop";
    case HapticCallType::AndroidFeedback:
        return Format("AndroidFeedback {0}", constant);
    case HapticCallType::FallbackPreset:
        return Format("FallbackPreset {0}", HapticPresetName(preset));
    }
    return "?";
}

void RecordingHapticsBackend::Add(HapticCall call)
{
    call.time = Time::unscaledTimeAsDouble();
    // Making room first keeps the size at or below kMaxCalls: at 4096 records the oldest goes,
    // leaving 4095, and the new one brings it back to 4096.
    if (_calls.size() >= kMaxCalls)
        _calls.pop_front();
    _calls.push_back(call);
}

void RecordingHapticsBackend::PlayPreset(HapticPreset preset)
{
    Add(HapticCall{HapticCallType::Preset, preset});
}

void RecordingHapticsBackend::PlayEmphasis(float amplitude, float frequency)
{
    // The values fill HapticCall's fields in declaration order, so None is there to hold the
    // preset's place before amplitude; duration keeps its default of 0.
    Add(HapticCall{HapticCallType::Emphasis, HapticPreset::None, amplitude, frequency});
}

void RecordingHapticsBackend::PlayConstant(float amplitude, float frequency, float duration)
{
    Add(HapticCall{HapticCallType::Constant, HapticPreset::None, amplitude, frequency, duration});
}

void RecordingHapticsBackend::UpdateContinuous(float amplitude, float frequency)
{
    Add(HapticCall{HapticCallType::UpdateContinuous, HapticPreset::None, amplitude, frequency});
}

void RecordingHapticsBackend::Stop()
{
    Add(HapticCall{HapticCallType::Stop});
}

void RecordingHapticsBackend::PerformAndroidFeedback(int constant)
{
    // The constant is declared after the preset and the float fields, so it is set by name rather
    // than by position.
    HapticCall call{HapticCallType::AndroidFeedback};
    call.constant = constant;
    Add(call);
}

void RecordingHapticsBackend::SetFallbackPreset(HapticPreset preset)
{
    // The preset is only recorded; it does not change how later calls are handled.
    Add(HapticCall{HapticCallType::FallbackPreset, preset});
}

}
