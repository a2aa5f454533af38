/*
 * Checks that installing the SDL output makes it the current output of AudioSystem, that it mixes
 * the playing sources, and that destroying it brings the built-in null output back. SDL picks its
 * driver from an environment variable, which belongs to the whole process, so the fixture saves it
 * before each test and restores it afterwards. Each Install is expected to log exactly one
 * message, whether it succeeds or fails.
 */
#include "engine/platform/sdl/SdlAudioOutput.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioOutput.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineTest.h"

namespace engine
{
namespace
{

class SdlAudioOutputTest : public tests::LoggedEngineTest
{
protected:
    void SetUp() override
    {
        LoggedEngineTest::SetUp();
        const char* driver = std::getenv("SDL_AUDIODRIVER");
        // The value is copied at once, because a later setenv may invalidate the pointer that
        // getenv returned.
        _driver = driver != nullptr ? driver : "";
        // An unset variable and an empty one both leave an empty string. The flag tells them
        // apart, so TearDown unsets what was not set before.
        _hadDriver = driver != nullptr;
    }
    void TearDown() override
    {
        if (_hadDriver)
            setenv("SDL_AUDIODRIVER", _driver.c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
        LoggedEngineTest::TearDown();
    }

private:
    std::string _driver;
    bool _hadDriver = false;
};

TEST_F(SdlAudioOutputTest, ADeviceInstallsTheOutputThatMixesTheSourcesUntilItCloses)
{
    // The dummy driver plays nowhere, so the test needs no sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::unique_ptr<SdlAudioOutput> output = SdlAudioOutput::Install();
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->driver(), "dummy");
    EXPECT_EQ(&AudioSystem::output(), output.get());
    ASSERT_EQ(log->messages.size(), 1u);
    EXPECT_EQ(log->messages[0].text, "Sound: 48000 Hz stereo through SDL audio (dummy)");

    auto& source = GameObject::Create("Speaker").AddComponent<AudioSource>();
    source.SetPlayOnAwake(false);
    // One second of mono sound at a constant 0.5, looped below, so the result does not depend on
    // the play position.
    source.SetClip(AudioClip::Create("level", SdlAudioOutput::kSampleRate, 1,
                                     std::vector<float>(SdlAudioOutput::kSampleRate, 0.5f)));
    source.SetLoop(true);
    source.SetVolume(0.5f);
    source.Play();
    AudioSystem::Advance(0.0f);
    // Eight floats are four stereo frames. The mono clip fills both channels with 0.5 * 0.5 =
    // 0.25.
    std::vector<float> buffer(8);
    output->Render(buffer);
    EXPECT_EQ(buffer, std::vector<float>(8, 0.25f));

    // The source is still playing when the output goes away, so its Stop has to reach the null
    // output instead.
    output.reset();
    EXPECT_EQ(&AudioSystem::output(), &AudioSystem::nullOutput());
    source.Stop();
    EXPECT_EQ(AudioSystem::nullOutput().events().back().type, AudioOutputEventType::Stop);
}

TEST_F(SdlAudioOutputTest, WithoutADeviceItLogsOneWarningAndTheBuiltInOutputStays)
{
    // SDL knows no driver of this name, so opening the device fails. Install then returns null.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_EQ(SdlAudioOutput::Install(), nullptr);
    EXPECT_EQ(&AudioSystem::output(), &AudioSystem::nullOutput());
    ASSERT_EQ(log->messages.size(), 1u);
    EXPECT_EQ(log->messages[0].type, LogType::Warning);
    EXPECT_TRUE(log->messages[0].text.starts_with("No sound: ")) << log->messages[0].text;
}

}
}
