/*
 * Drives an AudioSource with simulated frames and checks its state along with the events left in
 * AudioSystem's null output. Frames advances the clock in steps of 0.25 seconds, which is what
 * moves playback on and ends clips and one-shots. The clips here have a name and a length but no
 * samples, so these tests cover timing and bookkeeping, not sound. The last test needs no frames:
 * it asks EffectiveVolume directly for the loudness at a given listener position.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Decibels.h"
#include "engine/audio/NullAudioOutput.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineTest.h"

namespace engine
{
namespace
{

class AudioSourceTest : public tests::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        source = &GameObject::Create("Engine").AddComponent<AudioSource>();
    }

    // Reduces the recorded events to their kinds, in order, so that a whole sequence can be
    // compared at once.
    std::vector<AudioOutputEventType> EventTypes() const
    {
        std::vector<AudioOutputEventType> types;
        for (const AudioOutputEvent& e : AudioSystem::nullOutput().events())
            types.push_back(e.type);
        return types;
    }

    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, AClipPlaysForItsLengthOverPitchInRealTimeUnlessLooping)
{
    struct Case
    {
        bool loop;
        float pitch;
        int framesPlaying; // frames of 0.25 s still playing after Play
    };
    // The clip lasts 1 second. At pitch 1 it has reached 0.75 after 3 frames and ends on the
    // fourth; at pitch 2 it has reached 0.5 after one and ends on the second. Twelve frames are 3
    // seconds, three whole loops, so the looping case stands at 0 again.
    for (const Case c : {Case{false, 1.0f, 3}, Case{false, 2.0f, 1}, Case{true, 1.0f, 12}})
    {
        SCOPED_TRACE(testing::Message() << "loop " << c.loop << " pitch " << c.pitch);
        // The output keeps its events between cases, so it is emptied for the comparison at the
        // end of the loop.
        AudioSystem::nullOutput().Clear();
        source->SetClip(AudioClip::Create("rocket", 1.0f));
        source->SetLoop(c.loop);
        source->SetPitch(c.pitch);
        // With a time scale of 0, playback measured in scaled time would never move on and the
        // clip would not end.
        Time::SetTimeScale(0.0f); // sound keeps real time
        source->Play();
        Frames(c.framesPlaying, 0.25f);
        EXPECT_TRUE(source->isPlaying());
        EXPECT_FLOAT_EQ(source->time(), c.loop ? 0.0f : c.framesPlaying * 0.25f * c.pitch);
        Frames(1, 0.25f);
        EXPECT_EQ(source->isPlaying(), c.loop);
        if (c.loop)
        {
            EXPECT_FLOAT_EQ(source->time(), 0.25f);
            source->Stop();
        }
        // Running out and an explicit Stop both record a single Stop. Going round the loop records
        // nothing.
        EXPECT_EQ(EventTypes(), (std::vector{AudioOutputEventType::Play, AudioOutputEventType::Stop}));
        EXPECT_FLOAT_EQ(source->time(), 0.0f);
    }
}

TEST_F(AudioSourceTest, OneShotsEndAfterTheirLengthAndHoldWhilePaused)
{
    const auto chime = AudioClip::Create("chime", 0.5f);
    // Moves the clock to 0.5 first, so that the recorded start time differs from zero.
    Frames(2, 0.25f);
    source->PlayOneShot(chime, 0.7f);
    ASSERT_EQ(source->oneShots().size(), 1u);
    EXPECT_DOUBLE_EQ(source->oneShots()[0].startTime, 0.5);
    EXPECT_FLOAT_EQ(source->oneShots()[0].volumeScale, 0.7f);
    EXPECT_TRUE(source->isPlaying());

    Frames(1, 0.25f);
    // The one-shot has played 0.25 of its 0.5 seconds. The 4 paused frames last longer than the
    // rest of it, so it would have ended had the pause not held it.
    AudioListener::SetPause(true);
    Frames(4, 0.25f);
    EXPECT_TRUE(source->isPlaying());
    AudioListener::SetPause(false);
    Frames(1, 0.25f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->oneShots().empty());
    const auto& events = AudioSystem::nullOutput().events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, AudioOutputEventType::PlayOneShot);
    EXPECT_EQ(events[0].clip, "chime");
    EXPECT_EQ(events[1].type, AudioOutputEventType::Stop);
    // 0.5 before the start, 0.25 played, 1.0 paused and 0.25 played make 2.0: the clock runs on
    // during the pause.
    EXPECT_DOUBLE_EQ(events[1].time, 2.0);
}

TEST_F(AudioSourceTest, NothingPlaysWithoutAClipOrWhileDisabled)
{
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    source->SetClip(AudioClip::Create("loop", 2.0f));
    source->SetEnabled(false);
    // Play on a disabled source has no effect even though a clip is set.
    source->Play();
    EXPECT_FALSE(source->isPlaying());

    // Enabling with playOnAwake starts the clip; disabling stops it.
    source->SetEnabled(true);
    EXPECT_TRUE(source->isPlaying());
    // Deactivating the game object stops playback just as disabling the component does.
    source->gameObject().SetActive(false);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, LinearRolloffFromMinToMaxDistanceWeightedBySpatialBlend)
{
    source->SetRolloffMode(AudioRolloffMode::Linear);
    source->SetMinDistance(10.0f);
    source->SetMaxDistance(30.0f);
    source->SetVolume(0.8f);
    // The source sits away from the origin, so a distance measured from the origin instead of from
    // the source would give wrong volumes.
    source->transform().SetPosition(Vector3(0.0f, 0.0f, 5.0f));
    struct Case
    {
        float blend;
        float distance;
        float expected;
    };
    // At distance 20 the falloff is (30 - 20) / (30 - 10) = 0.5, which gives 0.8 * 0.5 = 0.4. A
    // blend of 0.5 averages the falloff with 1, so at distance 30 the factor is 0.5 and the result
    // is again 0.4.
    for (const Case c :
         {Case{1.0f, 4.0f, 0.8f}, Case{1.0f, 10.0f, 0.8f}, Case{1.0f, 20.0f, 0.4f}, Case{1.0f, 30.0f, 0.0f},
          Case{1.0f, 45.0f, 0.0f}, Case{0.5f, 30.0f, 0.4f}, Case{0.0f, 45.0f, 0.8f}})
    {
        source->SetSpatialBlend(c.blend);
        EXPECT_NEAR(source->EffectiveVolume(Vector3(0.0f, 0.0f, 5.0f + c.distance)), c.expected, 1e-5f)
            << "blend " << c.blend << " distance " << c.distance;
    }

    // Mixer groups and the listener volume scale what is heard; mute silences it.
    AudioMixer mixer("Main");
    AudioMixerGroup& sfx = mixer.AddGroup("SFX");
    mixer.ExposeParameter("sfx_volume", 0.0f, &sfx);
    mixer.SetFloat("sfx_volume", LinearToDecibel(0.5f));
    source->SetOutputAudioMixerGroup(&sfx);
    AudioListener::SetVolume(0.5f);
    // The listener is at the source and the last case left the blend at 0, so distance takes
    // nothing away: 0.8 * 0.5 * 0.5 = 0.2.
    EXPECT_NEAR(source->EffectiveVolume(Vector3(0.0f, 0.0f, 5.0f)), 0.8f * 0.5f * 0.5f, 1e-5f);
    source->SetMute(true);
    EXPECT_EQ(source->EffectiveVolume(Vector3(0.0f, 0.0f, 5.0f)), 0.0f);
}

}
}
