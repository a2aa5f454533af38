/*
 * Checks the mixer's exposed parameters, the decibel conversions and the lookup of groups by path.
 * Parameter changes are followed two ways: by reading the value back, and by the events that
 * AudioSystem's null output records. The conversions treat -80 dB as silence in both directions,
 * so a linear volume of 0 survives being stored as decibels.
 */
#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Decibels.h"
#include "engine/audio/NullAudioOutput.h"
#include "tests/support/EngineTest.h"

namespace engine
{
namespace
{

using AudioMixerTest = tests::EngineTest;

TEST_F(AudioMixerTest, ExposedVolumesAreSetAndReadInDecibelsAndAbsentOnesFail)
{
    AudioMixer mixer("Main");
    mixer.ExposeParameter("music_volume", -10.0f, &mixer.AddGroup("Music"));

    EXPECT_EQ(mixer.GetFloat("music_volume"), -10.0f);
    EXPECT_TRUE(mixer.SetFloat("music_volume", LinearToDecibel(0.0f)));
    EXPECT_EQ(mixer.GetFloat("music_volume"), -80.0f);
    EXPECT_TRUE(mixer.SetFloat("music_volume", LinearToDecibel(1.0f)));
    EXPECT_EQ(mixer.GetFloat("music_volume"), 0.0f);
    // Clearing drops the value that was set and brings back the default of -10 given when the
    // parameter was exposed.
    EXPECT_TRUE(mixer.ClearFloat("music_volume"));
    EXPECT_EQ(mixer.GetFloat("music_volume"), -10.0f);

    EXPECT_FALSE(mixer.SetFloat("master_volume", 0.0f));
    EXPECT_FALSE(mixer.GetFloat("master_volume").has_value());
    EXPECT_FALSE(mixer.ClearFloat("master_volume"));

    const auto& events = AudioSystem::nullOutput().events();
    // The two successful sets and the successful clear each record an event. Exposing, reading and
    // the calls on an absent name record none.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, AudioOutputEventType::MixerParameter);
    EXPECT_EQ(events[0].source, "Main");
    EXPECT_EQ(events[0].clip, "music_volume");
    EXPECT_EQ(events[0].value, -80.0f);
}

TEST_F(AudioMixerTest, DecibelConversionFloorsAtMinus80)
{
    struct Case
    {
        float linear;
        float decibels;
    };
    // Decibels are 20 * log10(linear): 0.1 gives -20 and 0.0001 lands right on the floor. 0.00001
    // would be -100 and is held at -80, as are zero and negative values.
    for (const Case c : {Case{0.0f, -80.0f}, Case{-1.0f, -80.0f}, Case{0.00001f, -80.0f},
                         Case{0.0001f, -80.0f}, Case{0.1f, -20.0f}, Case{1.0f, 0.0f}})
        EXPECT_NEAR(LinearToDecibel(c.linear), c.decibels, 1e-4f) << c.linear;
    // The floor converts back to exactly 0, not to the 0.0001 the formula gives.
    EXPECT_EQ(DecibelToLinear(-80.0f), 0.0f);
    EXPECT_NEAR(DecibelToLinear(-20.0f), 0.1f, 1e-6f);
    EXPECT_NEAR(DecibelToLinear(LinearToDecibel(0.37f)), 0.37f, 1e-5f);
}

TEST_F(AudioMixerTest, FindMatchingGroupsByPathPrefix)
{
    AudioMixer mixer("Main");
    AudioMixerGroup& sfx = mixer.AddGroup("SFX");
    mixer.AddGroup("SFXLoud");
    mixer.AddGroup("UI", &sfx);
    mixer.AddGroup("Music");

    const auto names = [&](std::string_view path) {
        std::vector<std::string> out;
        for (const AudioMixerGroup* g : mixer.FindMatchingGroups(path))
            out.push_back(g->path());
        return out;
    };
    // Matching goes by whole path parts, so SFXLoud is left out although its name begins with the
    // same letters. The path may start below Master.
    EXPECT_EQ(names("SFX"), (std::vector<std::string>{"Master/SFX", "Master/SFX/UI"}));
    EXPECT_EQ(names("Master/SFX/UI"), std::vector<std::string>{"Master/SFX/UI"});
    // The four added groups and Master itself.
    EXPECT_EQ(names("Master").size(), 5u);
    EXPECT_TRUE(names("Ambient").empty());
}

}
}
