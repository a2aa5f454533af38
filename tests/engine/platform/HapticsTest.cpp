/*
 * Checks that haptic calls go to one current backend: a built-in recorder that the tests read
 * back, or a backend that a test installs. The calls are static, so the recorder and the
 * capability flags are shared state, and the exact comparisons need each test to start with an
 * empty recording.
 */
#include "engine/platform/Haptics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/RecordingHapticsBackend.h"
#include "tests/support/EngineTest.h"

namespace engine
{
namespace
{

using HapticsTest = tests::EngineTest;

TEST_F(HapticsTest, CallsAreRecordedInOrderWithValuesClampedAndTimes)
{
    Haptics::PlayPreset(HapticPreset::Selection);
    // Two frames of 0.25 s put the clock at 0.5, the time expected on the last call.
    Frames(2, 0.25f);
    Haptics::PlayEmphasis(1.5f, 0.25f);
    Haptics::SetFallbackPreset(HapticPreset::LightImpact);
    // The second argument -1 is recorded as 0, but the third, 1.5, is kept as given.
    Haptics::PlayConstant(0.5f, -1.0f, 1.5f);
    Haptics::UpdateContinuous(0.75f, 0.5f);
    Haptics::Stop();
    Haptics::PerformAndroidFeedback(AndroidHapticFeedback::TextHandleMove);

    std::vector<std::string> calls;
    for (const HapticCall& call : Haptics::recording().calls())
        calls.push_back(call.ToString());
    EXPECT_EQ(calls, (std::vector<std::string>{"Preset Selection", "Emphasis 1 0.25",
                                               "FallbackPreset LightImpact", "Constant 0.5 0 1.5",
                                               "UpdateContinuous 0.75 0.5", "Stop", "AndroidFeedback 9"}));
    EXPECT_DOUBLE_EQ(Haptics::recording().calls().front().time, 0.0);
    EXPECT_DOUBLE_EQ(Haptics::recording().calls().back().time, 0.5);
}

TEST_F(HapticsTest, AnInstalledBackendReceivesTheCallsAndCapabilitiesAreSettable)
{
    RecordingHapticsBackend device;
    Haptics::SetBackend(&device);
    Haptics::PlayPreset(HapticPreset::RigidImpact);
    // Null brings the built-in recorder back, so HeavyImpact lands there. The device is a local
    // and must not stay installed after the test.
    Haptics::SetBackend(nullptr);
    Haptics::PlayPreset(HapticPreset::HeavyImpact);
    ASSERT_EQ(device.calls().size(), 1u);
    EXPECT_EQ(device.calls()[0].preset, HapticPreset::RigidImpact);
    ASSERT_EQ(Haptics::recording().calls().size(), 1u);
    EXPECT_EQ(Haptics::recording().calls()[0].preset, HapticPreset::HeavyImpact);

    EXPECT_TRUE(Haptics::DeviceSupportsHaptics());
    Haptics::SetDeviceSupportsHaptics(false);
    Haptics::SetVersionSupported(false);
    EXPECT_FALSE(Haptics::DeviceSupportsHaptics());
    EXPECT_FALSE(Haptics::IsVersionSupported());
}

}
}
