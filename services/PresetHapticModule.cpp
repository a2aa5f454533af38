/*
 * Forwards the pulses directly to the platform facility; only the continuous part is an object,
 * made by Init.
 */
#include "services/PresetHapticModule.h"

#include "engine/platform/Haptics.h"

namespace snowsling
{

void PresetHapticModule::PlayEmphasis(float amplitude, float frequency)
{
    engine::Haptics::PlayEmphasis(amplitude, frequency);
}

void PresetHapticModule::Init()
{
    // A repeated Init keeps the existing object, so pointers already handed out by
    // ContinuousHaptic stay valid.
    if (_continuousHaptic == nullptr)
        _continuousHaptic = std::make_unique<PresetContinuousHaptic>();
}

void PresetHapticModule::Light()
{
    engine::Haptics::PlayPreset(engine::HapticPreset::Selection);
}

void PresetHapticModule::Medium()
{
    engine::Haptics::PlayPreset(engine::HapticPreset::LightImpact);
}

void PresetHapticModule::Heavy()
{
    engine::Haptics::PlayPreset(engine::HapticPreset::RigidImpact);
}

}
