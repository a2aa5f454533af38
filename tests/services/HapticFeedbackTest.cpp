/*
 * Checks the haptic feedback service by playing vibrations, stepping the engine clock with Frames,
 * and comparing what the recording backend noted with expected texts or call counts. The fixture
 * starts each test with the haptic option on and the clock past zero. Tables of cases rebuild that
 * state through Fresh, because the chosen variant, the pulse interval and the recorded calls would
 * otherwise carry over from row to row. Tests that need a variant install the "Settings" data
 * before Init, since Init is what reads it.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/RecordingHapticsBackend.h"
#include "foundation/database/DatabaseController.h"
#include "foundation/settings/Settings.h"
#include "services/AndroidHapticModule.h"
#include "services/ContinuousHaptic.h"
#include "services/HapticFeedback.h"
#include "services/HapticsPreloadModule.h"
#include "tests/support/foundation/TestDatabase.h"
#include "tests/support/game/GameTest.h"

namespace snowsling::tests
{
namespace
{

using engine::HapticCallType;
using engine::Haptics;

class HapticFeedbackTest : public LoggedGameTest
{
protected:
    void SetUp() override
    {
        LoggedGameTest::SetUp();
        Settings::SetHaptic(true);
        // Away from time 0, so interval checks work on a clock that has run a while.
        Frames(7);
    }

    /// A clean process for the next case of a table.
    void Fresh()
    {
        // GoogleTest runs SetUp and TearDown once per test, not per table row, so the pair is run
        // by hand here. The order keeps them balanced: the framework's own SetUp is closed first,
        // and its final TearDown closes the last row.
        TearDown();
        SetUp();
    }

    /// The "Settings" data set with newPolishing = `value`; ready (initialised) when `ready`.
    void AddPolishingDatabase(const std::string& value, bool ready)
    {
        AddTestDatabase("Settings", "id,value\nnewPolishing," + value + "\n", {"value"});
        if (!ready)
            return;
        DatabaseController::OnRemoteConfigReady("");
        Frames(1);
        // A failed ASSERT leaves only this helper, not the calling test, so callers that depend on
        // the variant check IsAB themselves.
        ASSERT_TRUE(DatabaseController::IsInitialized());
    }

    static std::vector<std::string> Calls()
    {
        std::vector<std::string> texts;
        for (const engine::HapticCall& call : Haptics::recording().calls())
            texts.push_back(call.ToString());
        return texts;
    }

    static std::vector<double> TimesOf(HapticCallType type)
    {
        std::vector<double> times;
        for (const engine::HapticCall& call : Haptics::recording().calls())
            if (call.type == type)
                times.push_back(call.time);
        return times;
    }

    static void ClearCalls() { Haptics::recording().Clear(); }
};

TEST_F(HapticFeedbackTest, PulsesCloserThanTheMinimumIntervalAreDropped)
{
    struct Case
    {
        int frames;
        float dt;
        std::size_t pulses;
    };
    // The gap is frames times dt: 1 x 0.024 drops the second pulse, while 1 x 0.025 lets it
    // through, so a gap equal to the minimum counts as long enough. The 2 x 0.0125 and 5 x 0.005
    // rows reach the same 0.025 over several frames.
    const Case cases[] = {
        {1, 0.01f, 1}, {1, 0.024f, 1}, {1, 0.025f, 2}, {2, 0.0125f, 2}, {5, 0.005f, 2}, {1, 0.03f, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.frames << " x " << c.dt);
        Fresh();
        HapticFeedback::Init();
        HapticFeedback::Light();
        Frames(c.frames, c.dt);
        HapticFeedback::Light();
        EXPECT_EQ(TimesOf(HapticCallType::Preset).size(), c.pulses);
    }
}

TEST_F(HapticFeedbackTest, PulsesBeforeInitOrWithTheOptionOffAreDropped)
{
    HapticFeedback::Light();
    HapticFeedback::Heavy();
    HapticFeedback::PlayEmphasis(0.5f, 0.5f);
    EXPECT_FALSE(HapticFeedback::IsInitialized());
    try
    {
        // Unlike the pulses above, which are dropped silently, this returns a reference and so has
        // no empty value to hand back before Init.
        HapticFeedback::Continuous();
        ADD_FAILURE() << "Continuous before Init must throw";
    }
    catch (const std::logic_error& e)
    {
        EXPECT_STREQ(e.what(), "Call Init() before using HapticFeedback.");
    }

    HapticFeedback::Init();
    Settings::SetHaptic(false);
    HapticFeedback::Light();
    HapticFeedback::Medium();
    HapticFeedback::PlayEmphasis(0.5f, 0.5f);
    // Nothing has cleared the recording since the start, so this covers the pulses before Init as
    // well as those with the option off.
    EXPECT_TRUE(Calls().empty());

    Settings::SetHaptic(true);
    // None must not start the interval: Medium follows with no frame in between and would be
    // dropped if it did. The same holds for the refused pulses above.
    HapticFeedback::Play(HapticType::None);
    HapticFeedback::Medium();
    EXPECT_EQ(Calls(), std::vector<std::string>{"Preset LightImpact"});
}

TEST_F(HapticFeedbackTest, VariantIsTheDatabaseSwitchReadAtInit)
{
    struct Case
    {
        const char* value;
        bool ready;
        bool isAB;
    };
    // Only the value 1 in a ready database selects the AB variant; 2 does not count as on.
    const Case cases[] = {{"1", true, true}, {"2", true, false}, {"0", true, false}, {"1", false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.value << (c.ready ? " ready" : " not ready"));
        Fresh();
        AddPolishingDatabase(c.value, c.ready);
        HapticFeedback::Init();
        EXPECT_EQ(HapticFeedback::IsAB(), c.isAB);
    }

    // Read once: a database that becomes ready after Init does not change the variant.
    DatabaseController::OnRemoteConfigReady("");
    // The database here is the one left by the last row, holding 1 but not ready at its Init. That
    // row must stay last, otherwise the variant would be false for another reason.
    Frames(1);
    ASSERT_TRUE(DatabaseController::IsInitialized());
    HapticFeedback::Init();
    EXPECT_FALSE(HapticFeedback::IsAB());
}

TEST_F(HapticFeedbackTest, EachVariantMapsStrengthsToItsModules)
{
    struct Case
    {
        bool isAB;
        HapticType type;
        const char* call;
    };
    // With AB on, Light and Medium send the constants that AndroidHapticModule uses for its own
    // Medium and Heavy (1 and 0), one step stronger in name, and Heavy goes to the preset that
    // Medium plays without AB.
    const Case cases[] = {
        {false, HapticType::Light, "Preset Selection"},   {false, HapticType::Medium, "Preset LightImpact"},
        {false, HapticType::Heavy, "Preset RigidImpact"}, {true, HapticType::Light, "AndroidFeedback 1"},
        {true, HapticType::Medium, "AndroidFeedback 0"},  {true, HapticType::Heavy, "Preset LightImpact"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.isAB << " " << static_cast<int>(c.type));
        Fresh();
        AddPolishingDatabase(c.isAB ? "1" : "0", true);
        HapticFeedback::Init();
        ASSERT_EQ(HapticFeedback::IsAB(), c.isAB);
        HapticFeedback::Play(c.type);
        EXPECT_EQ(Calls(), std::vector<std::string>{c.call});
    }
}

TEST_F(HapticFeedbackTest, AndroidModuleUsesItsFeedbackConstants)
{
    AndroidHapticModule module;
    module.Light();
    module.Medium();
    module.Heavy();
    module.PlayEmphasis(1.0f, 1.0f);
    // Three pulses without a frame between them all arrive, so the module itself applies no
    // minimum interval; emphasis adds no call.
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"AndroidFeedback 9", "AndroidFeedback 1", "AndroidFeedback 0"}));

    EXPECT_EQ(module.ContinuousHaptic(), nullptr);
    module.Init();
    ASSERT_NE(module.ContinuousHaptic(), nullptr);
    EXPECT_FALSE(module.ContinuousHaptic()->IsPlaying());
    try
    {
        module.ContinuousHaptic()->Play(1.0f);
        ADD_FAILURE() << "the Android continuous part must throw";
    }
    catch (const std::logic_error& e)
    {
        EXPECT_STREQ(e.what(), "Not implemented");
    }
}

TEST_F(HapticFeedbackTest, EmphasisLeavesTheIntervalAloneOnlyWhereSupported)
{
    struct Case
    {
        bool supported;
        std::vector<std::string> calls;
    };
    // Both calls happen in the same frame. With support, emphasis and preset are both recorded, so
    // emphasis did not hold Light back; without it, the two calls leave a single preset.
    const Case cases[] = {
        {true, {"Emphasis 0.5 0.25", "Preset Selection"}},
        {false, {"Preset Selection"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.supported);
        Fresh();
        Haptics::SetDeviceSupportsHaptics(c.supported);
        HapticFeedback::Init();
        HapticFeedback::PlayEmphasis(0.5f, 0.25f);
        HapticFeedback::Light();
        EXPECT_EQ(Calls(), c.calls);
    }
}

TEST_F(HapticFeedbackTest, ContinuousVibrationBlocksPulsesUntilItsUnscaledEndTimer)
{
    HapticFeedback::Init();
    IContinuousHaptic& continuous = HapticFeedback::Continuous();
    continuous.SetAmplitude(0.5f);
    continuous.Play(0.5f);
    // Play stops whatever ran before and then starts. The numbers after Constant are amplitude,
    // frequency and duration.
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"Stop", "FallbackPreset LightImpact", "Constant 0.5 0 0.5"}));

    // Scaled time now stands still, so the vibration can end only if its timer counts unscaled
    // time: 0.3 s leaves it playing, and 0.2 s more completes the 0.5 s.
    engine::Time::SetTimeScale(0.0f);
    ClearCalls();
    HapticFeedback::Light();
    Frames(1, 0.3f);
    EXPECT_TRUE(continuous.IsPlaying());
    HapticFeedback::Heavy();
    HapticFeedback::PlayEmphasis(1.0f, 1.0f);
    EXPECT_TRUE(Calls().empty());

    Frames(1, 0.2f);
    EXPECT_FALSE(continuous.IsPlaying());
    HapticFeedback::Light();
    EXPECT_EQ(Calls(), std::vector<std::string>{"Preset Selection"});
}

TEST_F(HapticFeedbackTest, ContinuousAmplitudeAndFrequencyAreClampedAndAppliedWhilePlaying)
{
    HapticFeedback::Init();
    IContinuousHaptic& continuous = HapticFeedback::Continuous();
    continuous.SetFrequency(0.25f);
    EXPECT_TRUE(Calls().empty());

    continuous.Play(2.0f);
    ClearCalls();
    continuous.SetAmplitude(1.5f);
    continuous.SetFrequency(-1.0f);
    // Each setter sends both values. 1.5 is clamped to 1 and -1 to 0, and the 0.25 set before Play
    // was kept although it made no call then.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"UpdateContinuous 1 0.25", "UpdateContinuous 1 0"}));

    ClearCalls();
    continuous.Stop();
    EXPECT_FALSE(continuous.IsPlaying());
    continuous.SetAmplitude(0.5f);
    EXPECT_EQ(Calls(), std::vector<std::string>{"Stop"});

    // A stopped vibration's end timer is gone: a new one is not cut short by it.
    continuous.Play(1.0f);
    Frames(1, 0.6f);
    continuous.Play(1.0f);
    // The clock is now 1.2 s past the first of these two plays, beyond its 1 s end, but only 0.6 s
    // into the second.
    Frames(1, 0.6f);
    EXPECT_TRUE(continuous.IsPlaying());
}

TEST_F(HapticFeedbackTest, SteppedVibrationPulsesCeilOfDurationOverStep)
{
    struct Case
    {
        float duration;
        float step;
        bool advanced;
        std::size_t pulses;
    };
    // 0.25 / 0.1 is 2.5 and gives 3 pulses; zero and negative durations still give one. The 0.3 /
    // 0.1 row guards rounding: as floats the quotient is 3, but dividing the same two values in
    // double gives slightly more, and ceil would make it 4.
    const Case cases[] = {
        {0.25f, 0.1f, true, 3}, {0.1f, 0.1f, true, 1},   {0.3f, 0.1f, true, 3}, {0.25f, 0.1f, false, 3},
        {0.0f, 0.1f, true, 1},  {-0.15f, 0.1f, true, 1}, {1.0f, 0.0f, true, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.duration << " / " << c.step << (c.advanced ? "" : " fallback"));
        Fresh();
        Haptics::SetVersionSupported(c.advanced);
        HapticFeedback::Init();
        ContinuousHaptic haptic(c.duration, c.step);
        haptic.SetAmplitude(0.5f);
        haptic.Play();
        Frames(120);
        const HapticCallType type = c.advanced ? HapticCallType::Constant : HapticCallType::Preset;
        EXPECT_EQ(TimesOf(type).size(), c.pulses);
        // The total equals the pulse count, so a stepped vibration records no Stop or other call
        // of its own while it runs.
        EXPECT_EQ(Calls().size(), c.pulses);
        // Running out of pulses does not end the playing state; only Stop does here.
        EXPECT_TRUE(haptic.IsPlaying());
        haptic.Stop();
        EXPECT_FALSE(haptic.IsPlaying());
    }
    // The zero step row is last in the table, so no Fresh comes between its warning and this
    // check.
    EXPECT_TRUE(log->Contains(engine::LogType::Warning,
                              "ContinuousHaptic: step duration 0 is not above 0; playing one pulse"));
}

TEST_F(HapticFeedbackTest, EndlessSteppedVibrationFollowsScaledTimeUntilStop)
{
    ContinuousHaptic haptic;
    haptic.SetAmplitude(0.5f);
    haptic.SetFrequency(0.2f);
    engine::Time::SetTimeScale(0.5f);
    haptic.Play();
    Frames(40, 0.05f);

    EXPECT_EQ(Calls().front(), "Constant 0.5 0.2 0.1");
    const std::vector<double> times = TimesOf(HapticCallType::Constant);
    ASSERT_GE(times.size(), 10u);
    // A step of 0.1 s scaled time at half speed takes 0.2 s on the recorded clock, which is four
    // frames of 0.05 s.
    for (std::size_t i = 1; i < times.size(); ++i)
        EXPECT_NEAR(times[i] - times[i - 1], 0.2, 1e-4) << i;

    haptic.Stop();
    ClearCalls();
    Frames(40, 0.05f);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(HapticFeedbackTest, OptionOffLeavesRunningVibrationsAndRefusesTheNextPlay)
{
    HapticFeedback::Init();
    IContinuousHaptic& continuous = HapticFeedback::Continuous();
    ContinuousHaptic stepped;
    continuous.Play(5.0f);
    stepped.Play();
    Settings::SetHaptic(false);
    // Cleared after the option goes off, so the Constant calls found below are later pulses of the
    // stepped vibration. They also show that a running continuous vibration does not block stepped
    // ones.
    ClearCalls();
    Frames(30);
    EXPECT_TRUE(continuous.IsPlaying());
    EXPECT_TRUE(stepped.IsPlaying());
    EXPECT_FALSE(TimesOf(HapticCallType::Constant).empty());

    continuous.Stop();
    stepped.Stop();
    ClearCalls();
    continuous.Play(5.0f);
    stepped.Play();
    Frames(30);
    EXPECT_FALSE(continuous.IsPlaying());
    EXPECT_FALSE(stepped.IsPlaying());
    // A refused Play records nothing at all, not even the Stop that a continuous Play normally
    // sends first.
    EXPECT_TRUE(Calls().empty());
}

TEST_F(HapticFeedbackTest, DestroyingASteppedVibrationCancelsItsNextPulse)
{
    {
        ContinuousHaptic haptic;
        haptic.Play();
    }
    // The first pulse was recorded inside the scope above; clearing it leaves only what a pulse
    // still scheduled after destruction would add.
    ClearCalls();
    Frames(30);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(HapticFeedbackTest, PreloadModuleInitialisesAtItsTurn)
{
    // The data has to be ready before PreloadExplicit, because the Init it triggers fixes the
    // variant. Adding the component alone initialises nothing.
    AddPolishingDatabase("1", true);
    auto& module = engine::GameObject::Create("Haptics").AddComponent<HapticsPreloadModule>();
    EXPECT_EQ(module.GetLoadType(), LoadType::Preload);
    EXPECT_FALSE(module.IsReady());
    EXPECT_FALSE(HapticFeedback::IsInitialized());

    module.PreloadExplicit();
    EXPECT_TRUE(module.IsReady());
    EXPECT_TRUE(HapticFeedback::IsInitialized());
    EXPECT_TRUE(HapticFeedback::IsAB());
    EXPECT_EQ(module.ModuleName(), "HapticsPreloadModule");
}

}
}
