/*
 * Maps three pulse strengths to fixed feedback constants that go straight to the engine, while
 * Init creates the continuous part.
 */
#include "services/AndroidHapticModule.h"

#include "engine/platform/Haptics.h"

namespace snowsling
{

void AndroidHapticModule::PlayEmphasis(float, float) {}

void AndroidHapticModule::Init()
{
    // Repeated calls keep the first object, so pointers already handed out stay valid.
    if (_continuousHaptic == nullptr)
        _continuousHaptic = std::make_unique<AndroidContinuousHaptic>();
}

void AndroidHapticModule::Light()
{
    engine::Haptics::PerformAndroidFeedback(engine::AndroidHapticFeedback::TextHandleMove);
}

void AndroidHapticModule::Medium()
{
    engine::Haptics::PerformAndroidFeedback(engine::AndroidHapticFeedback::VirtualKey);
}

void AndroidHapticModule::Heavy()
{
    engine::Haptics::PerformAndroidFeedback(engine::AndroidHapticFeedback::LongPress);
}

}
