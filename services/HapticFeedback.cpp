#include "services/HapticFeedback.h"

#include <memory>
#include <optional>
#include <stdexcept>

#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/platform/Haptics.h"
#include "foundation/database/DatabaseController.h"
#include "foundation/settings/Settings.h"
#include "services/AndroidHapticModule.h"
#include "services/PresetHapticModule.h"

namespace snowsling
{

namespace
{

/// Frame times are floats summed into a double clock, so an interval meant to be exactly
/// MinInterval can come out a few nanoseconds short; it must still pass.
constexpr double kIntervalTolerance = 1e-6;

struct HapticFeedbackState
{
    PresetHapticModule mainModule;
    AndroidHapticModule androidModule;
    bool isInitialized = false;
    bool isAB = false;
    /// Unscaled time of the last pulse; empty before the first, so the first always passes.
    std::optional<double> lastHapticTime;
};

/*
 * Created on first use and deleted by the reset, never by exit: the continuous part's end
 * timer lives in the tween facility, whose own global may already be gone when static
 * destructors run.
 */
engine::ProcessState<HapticFeedbackState*> g_state{[](HapticFeedbackState*& state) {
    delete state;
    state = nullptr;
}};

HapticFeedbackState& State()
{
    HapticFeedbackState*& state = *g_state;
    if (state == nullptr)
        state = new HapticFeedbackState();
    return *state;
}

bool CanVibrate(HapticFeedbackState& state)
{
    if (!Settings::Haptic() || !state.isInitialized)
        return false;
    const IContinuousHaptic* continuous = state.mainModule.ContinuousHaptic();
    if (continuous != nullptr && continuous->IsPlaying())
        return false;
    if (!state.lastHapticTime)
        return true;
    const double elapsed = engine::Time::unscaledTimeAsDouble() - *state.lastHapticTime;
    return elapsed + kIntervalTolerance >= static_cast<double>(HapticFeedback::MinInterval);
}

}

void HapticFeedback::Init()
{
    HapticFeedbackState& state = State();
    if (state.isInitialized)
        return;
    state.isAB = DatabaseController::GetInt("Settings", "newPolishing", "value") == 1;
    state.mainModule.Init();
    state.isInitialized = true;
}

void HapticFeedback::Play(HapticType type)
{
    // None would otherwise take the interval from the next real pulse while playing nothing.
    if (type == HapticType::None)
        return;
    HapticFeedbackState& state = State();
    if (!CanVibrate(state))
        return;
    state.lastHapticTime = engine::Time::unscaledTimeAsDouble();
    switch (type)
    {
    case HapticType::Light:
        if (state.isAB)
            state.androidModule.Medium();
        else
            state.mainModule.Light();
        break;
    case HapticType::Medium:
        if (state.isAB)
            state.androidModule.Heavy();
        else
            state.mainModule.Medium();
        break;
    case HapticType::Heavy:
        // In the variant a heavy pulse is the main module's light impact, not an Android constant.
        if (state.isAB)
            state.mainModule.Medium();
        else
            state.mainModule.Heavy();
        break;
    case HapticType::None:
        break;
    }
}

void HapticFeedback::Light()
{
    Play(HapticType::Light);
}

void HapticFeedback::Medium()
{
    Play(HapticType::Medium);
}

void HapticFeedback::Heavy()
{
    Play(HapticType::Heavy);
}

void HapticFeedback::PlayEmphasis(float amplitude, float frequency)
{
    HapticFeedbackState& state = State();
    if (!CanVibrate(state))
        return;
    if (engine::Haptics::DeviceSupportsHaptics())
        state.mainModule.PlayEmphasis(amplitude, frequency);
    else
        Play(HapticType::Light);
}

IContinuousHaptic& HapticFeedback::Continuous()
{
    HapticFeedbackState& state = State();
    IContinuousHaptic* continuous = state.mainModule.ContinuousHaptic();
    if (!state.isInitialized || continuous == nullptr)
        throw std::logic_error("Call Init() before using HapticFeedback.");
    return *continuous;
}

bool HapticFeedback::IsInitialized()
{
    const HapticFeedbackState* state = *g_state;
    return state != nullptr && state->isInitialized;
}

bool HapticFeedback::IsAB()
{
    const HapticFeedbackState* state = *g_state;
    return state != nullptr && state->isAB;
}

void HapticFeedback::ResetForTests()
{
    g_state.ResetNow();
}

}
