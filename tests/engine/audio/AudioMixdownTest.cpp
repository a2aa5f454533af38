/*
 * Plays sources through an AudioMixdown and checks the stereo samples it renders. The fixture
 * installs the mixdown as AudioSystem's output, so calls on the source start, stop and pause
 * voices there, and Render pulls frames out of it. Playback moves on by the number of frames
 * rendered, while some changes made during playback need AudioSystem::Advance before the next
 * Render shows them. Constant-level clips make gains readable from one sample, a ramp shows the
 * position in the clip, and tones are measured by their zero crossings. Samples are interleaved,
 * so frame n has its left sample at 2 * n and its right one just after.
 */
#include "engine/audio/AudioMixdown.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ProceduralSound.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineTest.h"

namespace engine
{
namespace
{

constexpr int kRate = 48000;

class AudioMixdownTest : public tests::EngineTest
{
protected:
    // The base set-up runs first, then the mixdown becomes the output before any source exists.
    // Play on awake is turned off so that voices start where a test calls Play.
    void SetUp() override
    {
        EngineTest::SetUp();
        AudioSystem::SetOutput(&mixdown);
        source = &GameObject::Create("Speaker").AddComponent<AudioSource>();
        source->SetPlayOnAwake(false);
    }

    /// `frames` stereo frames rendered now.
    std::vector<float> Render(int frames)
    {
        // The buffer is filled with 123 so that a sample Render failed to write shows up instead
        // of passing for silence.
        std::vector<float> out(static_cast<std::size_t>(frames) * 2, 123.0f);
        mixdown.Render(out);
        return out;
    }

    static std::shared_ptr<const AudioClip> Tone(float hertz, float seconds = 1.0f, int rate = kRate)
    {
        ProceduralSound tone;
        tone.frequency = hertz;
        tone.sampleRate = rate;
        return tone.Render("tone", seconds);
    }

    /// A mono clip holding `level` throughout, so mixed levels read off exactly.
    static std::shared_ptr<const AudioClip> Level(float level, int frames, int rate = kRate)
    {
        return AudioClip::Create("level", rate, 1,
                                 std::vector<float>(static_cast<std::size_t>(frames), level));
    }

    AudioMixdown mixdown{kRate};
    AudioSource* source = nullptr;
};

/// Upward zero crossings per second of one channel.
float Hertz(const std::vector<float>& stereo, int channel)
{
    int crossings = 0;
    // Starts at the channel's second frame, because each step compares with the same channel one
    // frame earlier, two floats back.
    for (std::size_t i = 2 + channel; i < stereo.size(); i += 2)
        crossings += stereo[i - 2] < 0.0f && stereo[i] >= 0.0f ? 1 : 0;
    // For 12000 frames at 1000 Hz, 250 crossings * 48000 / 12000 gives 1000. One crossing more or
    // less moves the result by 4 Hz.
    return static_cast<float>(crossings) * kRate / static_cast<float>(stereo.size() / 2);
}

float Peak(const std::vector<float>& stereo, int channel)
{
    float peak = 0.0f;
    for (std::size_t i = channel; i < stereo.size(); i += 2)
        peak = std::max(peak, std::abs(stereo[i]));
    return peak;
}

TEST_F(AudioMixdownTest, ATonePlaysAtItsFrequencyAndLevelAndPitchResamplesIt)
{
    struct Case
    {
        float pitch;
        int clipRate;
        float hertz;
    };
    // A clip at half the device rate still plays at its own pitch; pitch 2 doubles it.
    for (const Case c : {Case{1.0f, kRate, 1000.0f}, Case{2.0f, kRate, 2000.0f}, Case{0.5f, kRate, 500.0f},
                         Case{1.0f, kRate / 2, 1000.0f}})
    {
        // Ends the voice of the case before, which still has clip left after a quarter second and
        // would mix into this one.
        source->Stop();
        source->SetClip(Tone(1000.0f, 1.0f, c.clipRate));
        source->SetPitch(c.pitch);
        source->Play();
        const std::vector<float> out = Render(kRate / 4);
        EXPECT_NEAR(Hertz(out, 0), c.hertz, 8.0f) << c.pitch << " " << c.clipRate;
        EXPECT_NEAR(Hertz(out, 1), c.hertz, 8.0f) << c.pitch << " " << c.clipRate;
        EXPECT_NEAR(Peak(out, 0), 1.0f, 0.01f) << c.pitch << " " << c.clipRate;
    }
}

TEST_F(AudioMixdownTest, PitchTwoReachesTheEndOfTheClipInHalfTheTime)
{
    source->SetClip(Level(0.5f, 1000));
    source->SetPitch(2.0f);
    source->Play();
    const std::vector<float> out = Render(600);
    // At pitch 2 each output frame moves two clip frames: frame 498 reads position 996, and frame
    // 500 would read 1000, just past the end. The voice leaves the mix during the same Render.
    EXPECT_FLOAT_EQ(out[2 * 498], 0.5f);
    EXPECT_EQ(out[2 * 500], 0.0f);
    EXPECT_EQ(out[2 * 599], 0.0f);
    EXPECT_EQ(mixdown.voiceCount(), 0u);
}

TEST_F(AudioMixdownTest, VolumeGroupsListenerAndPanScaleTheSides)
{
    AudioMixer mixer("Main");
    AudioMixerGroup& sfx = mixer.AddGroup("SFX");
    mixer.ExposeParameter("sfx", 0.0f, &sfx);
    struct Case
    {
        float volume;
        float groupDecibels;
        float listenerVolume;
        float pan;
        float left;
        float right;
    };
    // The gains multiply: -20 dB is a factor of 0.1, so 0.8 becomes 0.08. Pan lowers the far side
    // and leaves the near one at full level: -0.5 keeps the left at 0.8 and halves the right to
    // 0.4.
    for (const Case c :
         {Case{1.0f, 0.0f, 1.0f, 0.0f, 0.8f, 0.8f}, Case{0.5f, 0.0f, 1.0f, 0.0f, 0.4f, 0.4f},
          Case{1.0f, -20.0f, 1.0f, 0.0f, 0.08f, 0.08f}, Case{1.0f, 0.0f, 0.25f, 0.0f, 0.2f, 0.2f},
          Case{1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.8f}, Case{1.0f, 0.0f, 1.0f, -0.5f, 0.8f, 0.4f}})
    {
        source->Stop();
        source->SetClip(Level(0.8f, kRate));
        source->SetOutputAudioMixerGroup(&sfx);
        source->SetVolume(c.volume);
        source->SetPanStereo(c.pan);
        mixer.SetFloat("sfx", c.groupDecibels);
        AudioListener::SetVolume(c.listenerVolume);
        source->Play();
        const std::vector<float> out = Render(64);
        EXPECT_NEAR(out[0], c.left, 1e-5f) << c.volume << " " << c.groupDecibels << " " << c.pan;
        EXPECT_NEAR(out[1], c.right, 1e-5f) << c.volume << " " << c.groupDecibels << " " << c.pan;
    }

    // A change while playing arrives at the next frame, gliding over one block.
    source->SetVolume(0.5f);
    // Rendered before Advance, so this block still has the old level. Had it taken the new one,
    // the glide would be over and the first check below would fail.
    Render(64);
    AudioSystem::Advance(0.0f);
    // The left side goes from 0.8 to 0.8 * 0.5 = 0.4; the first frame is still above the target
    // and the last of the 64 has reached it.
    const std::vector<float> glide = Render(64);
    EXPECT_GT(glide[0], 0.4f);
    EXPECT_NEAR(glide[2 * 63], 0.4f, 1e-5f);
    EXPECT_NEAR(Render(8)[0], 0.4f, 1e-5f);
}

TEST_F(AudioMixdownTest, StoppedPausedAndListenerPausedSourcesAreSilentAndPauseResumesInPlace)
{
    // A ramp: the sample says where in the clip the voice is.
    std::vector<float> ramp(1000);
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<float>(i) / 1000.0f;
    source->SetClip(AudioClip::Create("ramp", kRate, 1, ramp));
    source->Play();
    // Moves the voice to clip frame 100, whose sample is 0.1. The 50 silent frames rendered during
    // the pause must not move it further.
    Render(100);
    source->Pause();
    EXPECT_EQ(Peak(Render(50), 0), 0.0f);
    source->UnPause();
    EXPECT_NEAR(Render(1)[0], 0.1f, 1e-6f);

    AudioListener::SetPause(true);
    // The listener's pause is followed by an Advance each time it changes, while Pause and UnPause
    // on the source take effect without one.
    AudioSystem::Advance(0.0f);
    EXPECT_EQ(Peak(Render(50), 0), 0.0f);
    AudioListener::SetPause(false);
    AudioSystem::Advance(0.0f);
    // The single frame rendered after UnPause used up position 100, so playback goes on at 101.
    EXPECT_NEAR(Render(1)[0], 0.101f, 1e-6f);

    source->Stop();
    EXPECT_EQ(Peak(Render(50), 0), 0.0f);
    EXPECT_EQ(mixdown.voiceCount(), 0u);

    // Play starts from the source's time.
    source->SetTime(0.5f * 1000.0f / kRate);
    source->Play();
    EXPECT_NEAR(Render(1)[0], 0.5f, 1e-6f);
}

TEST_F(AudioMixdownTest, OneShotsMixOverTheClipAndEndAfterTheirLengthWhileALoopWraps)
{
    source->SetClip(Level(0.25f, 100));
    source->SetLoop(true);
    source->Play();
    source->PlayOneShot(Level(0.5f, 150), 0.5f);
    EXPECT_EQ(mixdown.voiceCount(), 2u);
    const std::vector<float> out = Render(400);
    // The loop's 0.25 plus the one-shot's 0.5 scaled by 0.5. After its 150 frames just the 0.25 of
    // the loop remains, and the frames checked keep clear of the exact end.
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[2 * 148], 0.5f);
    EXPECT_FLOAT_EQ(out[2 * 151], 0.25f);
    EXPECT_FLOAT_EQ(out[2 * 399], 0.25f); // the loop went round four times
    EXPECT_EQ(mixdown.voiceCount(), 1u);

    // The end of the loop blends into its start, and a one-shot does not loop.
    source->SetLoop(false);
    // Carries the cleared loop flag to the voice. 400 frames are four whole rounds of the clip, so
    // the next 100 play it once more to its end.
    AudioSystem::Advance(0.0f);
    Render(100);
    EXPECT_EQ(mixdown.voiceCount(), 0u);
    EXPECT_EQ(Peak(Render(10), 0), 0.0f);
}

TEST_F(AudioMixdownTest, DisabledSourcesLeaveTheMixAndClipsWithoutSamplesAreSilent)
{
    source->SetClip(Level(0.5f, kRate));
    source->SetLoop(true);
    source->Play();
    auto& other = GameObject::Create("Other").AddComponent<AudioSource>();
    // This clip has a length but no samples, and playing it adds no voice: the count stays at the
    // one from the first source.
    other.SetClip(AudioClip::Create("named only", 1.0f));
    other.Play();
    EXPECT_EQ(mixdown.voiceCount(), 1u);
    source->SetEnabled(false);
    EXPECT_EQ(mixdown.voiceCount(), 0u);
    EXPECT_EQ(Peak(Render(16), 0), 0.0f);

    // An odd sample at the end of the buffer is not half a frame of sound.
    source->SetEnabled(true);
    source->Play();
    // Five floats are two stereo frames and one left over. The leftover must be set to 0, not keep
    // the 9 it was filled with.
    std::vector<float> odd(5, 9.0f);
    mixdown.Render(odd);
    EXPECT_EQ(odd, (std::vector<float>{0.5f, 0.5f, 0.5f, 0.5f, 0.0f}));
}

}
}
