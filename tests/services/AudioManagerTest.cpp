/*
 * Tests AudioManager and AudioExtension together with the clip assets, mixer buses and pooled
 * sources they use. A sound goes from an AudioClipAsset through Play to a pooled source, starts
 * one frame later and returns to the pool when its clip ends. A bus volume is kept as a linear
 * value in a MixerGroup and written to the mixer in decibels, at once or by a ramp. The tests step
 * frames by hand, mostly 0.25 s each, so that starts, ends and ramps fall on known frames. The
 * resources root has to be chosen before Initialize, which reads the audio settings.
 */
#include "services/AudioManager.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/text/Format.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "services/AudioClipAsset.h"
#include "services/AudioExtension.h"
#include "services/AudioManagerConfig.h"
#include "services/AudioSourcePoolable.h"
#include "services/ServicesLoadTimeHooks.h"
#include "tests/support/game/GameTest.h"

namespace snowsling::tests
{
namespace
{

using engine::AudioSource;
using engine::LogType;

// The four buses each name a mixer group and a volume parameter. The UI group sits below SFX and
// has no bus of its own. The master parameter starts at -20 dB so that reading a stored level can
// be told from a default. The ambient key is a placeholder until UseResources fills it in.
constexpr const char* kTestConfig = R"({
  "mixer": {
    "name": "TestMixer",
    "groups": [{"name": "Music"}, {"name": "SFX"}, {"name": "Ambient"}, {"name": "UI", "parent": "SFX"}],
    "parameters": [
      {"name": "master_volume", "group": "Master", "decibels": -20},
      {"name": "music_volume", "group": "Music"},
      {"name": "sfx_volume", "group": "SFX"},
      {"name": "ambient_volume", "group": "Ambient"}
    ]
  },
  "MasterMixer": {"Group": "Master", "VolumeKey": "master_volume"},
  "MusicMixer": {"Group": "Music", "VolumeKey": "music_volume"},
  "SFXMixer": {"Group": "SFX", "VolumeKey": "sfx_volume"},
  "AmbientMixer": {"Group": "Ambient", "VolumeKey": "%AMBIENT_KEY%"}
})";

// Nothing is initialised in the set-up, because some tests check what happens before Initialize,
// without settings or with the shipped ones. Each test calls the helper it needs first.
class AudioManagerTest : public LoggedGameTest
{
protected:
    /// Resources from a fresh folder holding the test mixer (ambient bound to `ambientKey`),
    /// or no audio settings at all.
    void UseResources(bool withConfig = true, const std::string& ambientKey = "ambient_volume")
    {
        const auto root = dataDir / "resources";
        std::filesystem::create_directories(root);
        if (withConfig)
        {
            std::string text = kTestConfig;
            // 13 is the length of the placeholder. A key absent from the mixer leaves the ambient
            // bus bound to nothing, while the mixer still has its ambient_volume parameter.
            text.replace(text.find("%AMBIENT_KEY%"), 13, ambientKey);
            std::ofstream(root / "audio_manager_config.json") << text;
        }
        engine::Resources::SetRoot(root);
    }

    // The order matters: the settings must be on disk and the root set before the manager looks
    // for them.
    void Initialize(bool withConfig = true, const std::string& ambientKey = "ambient_volume")
    {
        UseResources(withConfig, ambientKey);
        AudioManager::Initialize();
    }

    // Makes one clip per length, named clip0, clip1 and so on. An empty list gives an asset with
    // no clip at all.
    static AudioClipAsset MakeAsset(std::vector<float> lengths = {1.0f})
    {
        AudioClipAsset asset;
        for (std::size_t i = 0; i < lengths.size(); ++i)
            asset._clips.push_back(engine::AudioClip::Create("clip" + std::to_string(i), lengths[i]));
        // Keeps the time scale out of the pitch, so tests that set a pitch read back the same
        // number.
        asset._applyTimeScale = false;
        return asset;
    }

    // Asks the mixer itself and not the volume the bus remembers. The settings must be loaded and
    // the parameter must exist, as both results are dereferenced.
    static float Decibels(std::string_view key) { return *AudioManager::Config()->Mixer()->GetFloat(key); }

    // Looked up by name on each call, so it still finds the right object after the pool has been
    // rebuilt. The root must exist.
    static engine::Transform& PoolRoot()
    {
        return engine::GameObject::Find("audio_source_pool")->transform();
    }
};

// Follows one source through a full turn: taken, started, ended, released and taken again.
TEST_F(AudioManagerTest, OneShotStartsAFrameLaterAndGoesBackToThePoolWhenTheClipEnds)
{
    Initialize();
    AudioClipAsset asset = MakeAsset({1.0f});

    AudioSource* source = AudioManager::Play(&asset);
    ASSERT_NE(source, nullptr);
    // The object is already active and placed, so a caller can still adjust the source before it
    // is heard.
    EXPECT_FALSE(source->isPlaying()) << "starts one frame after Play";
    EXPECT_TRUE(source->gameObject().activeSelf());
    EXPECT_EQ(source->transform().parent(), &PoolRoot());

    Frames(1, 0.25f);
    EXPECT_TRUE(source->isPlaying());
    // The clip first advances in the frame after it started: 0.25 s a frame ends it in frame 5.
    Frames(3, 0.25f);
    EXPECT_TRUE(source->gameObject().activeSelf());
    // Frame 1 starts the clip and frames 2 to 5 advance it by 4 * 0.25 s = 1 s, its whole length.
    // The source stops and its object is released in that same frame.
    Frames(1, 0.25f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(source->gameObject().activeSelf());

    AudioSource* again = AudioManager::Play(&asset);
    EXPECT_EQ(again, source) << "the released item is reused";
    AudioSource* second = AudioManager::Play(&asset);
    EXPECT_NE(second, source) << "a busy item is not handed out twice";
    // Three plays have been served by two objects.
    EXPECT_EQ(PoolRoot().childCount(), 2);
}

// The asset's values are unusual on purpose, so a property that is not copied shows up as a
// default.
TEST_F(AudioManagerTest, SourceIsSetFromTheAssetAndAudioExtensionOverridesOnlyWhatIsGiven)
{
    Initialize();
    AudioClipAsset asset = MakeAsset({0.5f});
    asset._pitch = 1.25f;
    asset._volume = 0.6f;
    asset._spatialBlend = 0.3f;
    asset._stereoPan = -0.4f;
    // The first two numbers become the source's minimum and maximum distance.
    asset._distance = RangeLimited(12.0f, 40.0f, 0.0f, 500.0f);

    AudioSource* source = AudioExtension::Play(&asset);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->clip(), asset._clips[0]);
    EXPECT_FLOAT_EQ(source->pitch(), 1.25f);
    EXPECT_FLOAT_EQ(source->volume(), 0.6f);
    EXPECT_FLOAT_EQ(source->spatialBlend(), 0.3f);
    EXPECT_FLOAT_EQ(source->panStereo(), -0.4f);
    EXPECT_FLOAT_EQ(source->minDistance(), 12.0f);
    EXPECT_FLOAT_EQ(source->maxDistance(), 40.0f);
    EXPECT_EQ(source->rolloffMode(), engine::AudioRolloffMode::Linear);
    EXPECT_FALSE(source->loop());
    EXPECT_FALSE(source->playOnAwake());

    AudioSource* out = nullptr;
    // This overload returns the source and also writes it to the reference, and both must agree.
    // The given volume replaces the asset's 0.6, while the pitch left out stays 1.25.
    EXPECT_EQ(AudioExtension::Play(&asset, out, 0.2f), out);
    ASSERT_NE(out, nullptr);
    EXPECT_FLOAT_EQ(out->volume(), 0.2f);
    EXPECT_FLOAT_EQ(out->pitch(), 1.25f);

    const engine::Vector3 at{3.0f, 4.0f, 5.0f};
    // The maximum distance comes before the minimum here. A volume of -1 means none given, so the
    // asset's 0.6 stays, while the pitch becomes 0.5.
    AudioSource* positional = AudioExtension::Play(&asset, at, 80.0f, 2.0f, -1.0f, 0.5f);
    ASSERT_NE(positional, nullptr);
    EXPECT_EQ(positional->transform().position(), at);
    // Playing at a point makes the sound fully spatial, whatever blend the asset asks for.
    EXPECT_FLOAT_EQ(positional->spatialBlend(), 1.0f);
    EXPECT_FLOAT_EQ(positional->minDistance(), 2.0f);
    EXPECT_FLOAT_EQ(positional->maxDistance(), 80.0f);
    EXPECT_FLOAT_EQ(positional->pitch(), 0.5f);
    EXPECT_FLOAT_EQ(positional->volume(), 0.6f);
}

// The manager logs an error for a missing clip asset, while the extension returns null in silence.
// Both leave the caller without a source.
TEST_F(AudioManagerTest, BadInputNeverPlaysAndAnEmptyAssetReturnsToThePoolAFrameLater)
{
    AudioClipAsset asset = MakeAsset({1.0f});
    EXPECT_EQ(AudioManager::Play(&asset), nullptr) << "before Initialize";
    EXPECT_EQ(log->Count(LogType::Error), 1u);
    log->Clear();

    Initialize();
    EXPECT_EQ(AudioManager::Play(nullptr), nullptr);
    EXPECT_TRUE(log->Contains(LogType::Error, "No clip to play."));
    log->Clear();
    // Starts out pointing at a real source, so the check below proves that a failed play resets it
    // to null.
    AudioSource* out = &engine::GameObject::Create("Other").AddComponent<AudioSource>();
    EXPECT_EQ(AudioExtension::Play(nullptr, out), nullptr);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(AudioExtension::Play(nullptr, engine::Vector3::zero), nullptr);
    EXPECT_TRUE(log->messages.empty()) << "the extension is silent about a missing asset";

    // An asset without clips is not an error: a source is still taken from the pool, finds nothing
    // to start in the next frame and goes back.
    AudioClipAsset empty = MakeAsset({});
    AudioSource* source = AudioManager::Play(&empty);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->clip(), nullptr);
    Frames(1);
    EXPECT_FALSE(source->gameObject().activeSelf());
    // Getting the same source again shows that it was released and not lost.
    EXPECT_EQ(AudioManager::Play(&empty), source);
}

// With two clips the rule forces strict alternation. A plain random pick would pass 20 rounds
// about once in a million runs, as 2^20 is 1048576.
TEST_F(AudioManagerTest, ClipPicksNeverRepeatTheLastOne)
{
    AudioClipAsset two = MakeAsset({1.0f, 1.0f});
    AudioClipAsset::Clip previous = two.AudioClip();
    for (int i = 0; i < 20; ++i)
    {
        AudioClipAsset::Clip next = two.AudioClip();
        ASSERT_NE(next, previous) << "pick " << i;
        previous = next;
    }
    AudioClipAsset one = MakeAsset({1.0f});
    // A lone clip has no alternative and may repeat.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(one.AudioClip(), one._clips[0]);
    EXPECT_EQ(MakeAsset({}).AudioClip(), nullptr);
}

// A draw equal to the previous index moves on by one and wraps at the end: with three clips, draw
// 2 after 2 becomes index 0. Any other draw is used as it is, and -1 stands for no previous pick.
TEST_F(AudioManagerTest, RandomMovesAPickOfThePreviousIndexToTheNextAndWraps)
{
    const std::vector<AudioExtension::Clip> clips = MakeAsset({1.0f, 1.0f, 1.0f})._clips;
    /// A seed whose first draw of Random::Range(0, 3) is `draw`.
    auto seedDrawing = [](int draw) {
        // Tries seeds upwards until one gives the wanted first draw, so the test does not depend
        // on the generator's exact sequence. The loop has no bound and needs a draw within 0 to 2.
        for (int seed = 1;; ++seed)
        {
            engine::Random::InitState(seed);
            if (engine::Random::Range(0, 3) == draw)
                return seed;
        }
    };
    struct Case
    {
        int draw;
        int previousIndex;
        int expected;
    };
    for (const Case c : {Case{0, -1, 0}, Case{1, 0, 1}, Case{0, 0, 1}, Case{1, 1, 2}, Case{2, 2, 0}})
    {
        // Seeds again, because the search has already used up the first draw of that seed.
        engine::Random::InitState(seedDrawing(c.draw));
        // A value that no pick can give, so an index left unwritten is noticed.
        int index = -5;
        EXPECT_EQ(AudioExtension::Random(clips, index, c.previousIndex), clips[c.expected]) << c.draw;
        EXPECT_EQ(index, c.expected) << "draw " << c.draw << " after " << c.previousIndex;
    }

    int index = -5;
    // An empty list gives no clip and the index -1. A single clip is returned with index 0 even
    // when 0 was the previous pick.
    EXPECT_EQ(AudioExtension::Random({}, index, 0), nullptr);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(AudioExtension::Random({clips[2]}, index, 0), clips[2]);
    EXPECT_EQ(index, 0);
}

TEST_F(AudioManagerTest, PitchFollowsTheTimeScaleWithinHalfToDouble)
{
    struct Case
    {
        float pitch;
        float timeScale;
        bool applyTimeScale;
        float expected;
    };
    for (const Case c :
         {Case{1.0f, 0.5f, true, 0.5f}, Case{2.0f, 1.0f, true, 4.0f}, Case{1.0f, 0.1f, true, 0.5f},
          Case{1.0f, 3.0f, true, 2.0f}, Case{2.0f, 0.5f, false, 2.0f}})
    {
        engine::Time::SetTimeScale(c.timeScale);
        AudioClipAsset asset = MakeAsset();
        asset._pitch = c.pitch;
        asset._applyTimeScale = c.applyTimeScale;
        EXPECT_FLOAT_EQ(asset.Pitch(), c.expected) << c.pitch << " at " << c.timeScale;
    }

    // Ranges that leave out the fixed values, so that a flag that is not read fails.
    engine::Time::SetTimeScale(1.0f);
    AudioClipAsset random = MakeAsset();
    random._randomizePitch = true;
    random._randomizedPitch = RangeLimited(1.5f, 1.6f, -3.0f, 3.0f);
    random._randomizeVolume = true;
    random._randomizedVolume = RangeLimited(0.25f, 0.5f, 0.0f, 1.0f);
    random._randomizeDelay = true;
    random._randomizedDelay = Range(2.0f, 3.0f);
    // Each value is drawn anew on every call, so ten draws are checked against the range.
    for (int i = 0; i < 10; ++i)
    {
        const float pitch = random.Pitch();
        EXPECT_TRUE(pitch >= 1.5f && pitch <= 1.6f) << pitch;
        const float volume = random.Volume();
        EXPECT_TRUE(volume >= 0.25f && volume <= 0.5f) << volume;
        const float delay = random.Delay();
        EXPECT_TRUE(delay >= 2.0f && delay <= 3.0f) << delay;
    }
}

// A ramp is tracked by the volume the bus reports, the final level by the mixer's decibels.
TEST_F(AudioManagerTest, BusVolumesAreSetAtOnceOrRampedAndANewCallStopsTheRamp)
{
    Initialize();
    MixerGroup& master = AudioManager::Config()->MasterMixer;
    // 10^(-20 / 20) = 0.1.
    EXPECT_NEAR(master.Volume(), 0.1f, 1e-6f) << "read from the stored -20 dB";

    AudioManager::SetMasterVolume(0.0f);
    // Silence has no finite decibel value, so the scale ends at -80.
    EXPECT_FLOAT_EQ(Decibels("master_volume"), -80.0f);

    // Frames of 0.25 s: below the engine's cap on one frame's game time.
    AudioManager::SetMasterVolume(1.0f, 5.0f);
    // 10 * 0.25 s is half of the 5 s ramp, where OutQuad gives 1 - (1 - 0.5)^2 = 0.75. A linear
    // ramp would stand at 0.5.
    Frames(10, 0.25f);
    EXPECT_NEAR(master.Volume(), 0.75f, 1e-4f) << "half way on the default ease (OutQuad)";
    Frames(10, 0.25f);
    EXPECT_FLOAT_EQ(Decibels("master_volume"), 0.0f);

    AudioManager::SetMasterVolume(0.0f, 2.0f, 1.0f);
    // 0.75 s have passed, less than the delay of 1 s. The next three frames bring it to 1.5 s,
    // half a second into the ramp.
    Frames(3, 0.25f);
    EXPECT_FLOAT_EQ(master.Volume(), 1.0f) << "still waiting for the delay";
    Frames(3, 0.25f);
    EXPECT_LT(master.Volume(), 1.0f);
    AudioManager::SetMasterVolume(0.5f);
    // 2.5 s are more than the old ramp had left. Had it survived, the volume would have reached 0
    // by now.
    Frames(10, 0.25f);
    EXPECT_FLOAT_EQ(master.Volume(), 0.5f) << "the earlier ramp was stopped";
    EXPECT_NEAR(Decibels("master_volume"), 20.0f * std::log10(0.5f), 1e-4f);

    struct Case
    {
        float volume;
        float cached;
        float decibels;
    };
    // Volumes are held within 0 and 1, and levels do not go below -80 dB. 0.00001 would be -100
    // dB, so the level stops at -80 while the bus still remembers the volume it was given.
    for (const Case c : {Case{1.5f, 1.0f, 0.0f}, Case{-0.5f, 0.0f, -80.0f}, Case{0.00001f, 0.00001f, -80.0f},
                         Case{0.1f, 0.1f, -20.0f}})
    {
        AudioManager::SetMusicVolume(c.volume);
        EXPECT_FLOAT_EQ(AudioManager::Config()->MusicMixer.Volume(), c.cached) << c.volume;
        EXPECT_NEAR(Decibels("music_volume"), c.decibels, 1e-4f) << c.volume;
    }
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Pairs a value that is not finite with its spelling in the log, so the tests can compare whole
// warning texts.
struct BadValue
{
    float value;
    const char* text; // as engine::Format writes it
};

constexpr BadValue kBadValues[] = {{kNaN, "NaN"}, {kInfinity, "Infinity"}, {-kInfinity, "-Infinity"}};

// Runs each way of setting a volume, at once, ramped and directly on the bus, against NaN and both
// infinities. One refusal must cost one warning and change neither the remembered volume nor the
// mixer.
TEST_F(AudioManagerTest, BusVolumesThatAreNotFiniteAreRefusedAndTheBusKeepsItsVolume)
{
    Initialize();
    AudioManagerConfig& config = *AudioManager::Config();
    struct EntryPoint
    {
        const char* name;
        // Refers to the bus inside the live settings, the same one that the setter changes.
        MixerGroup& bus;
        std::function<void(float)> set;
    };
    const EntryPoint entryPoints[] = {
        {"SetMasterVolume", config.MasterMixer, [](float v) { AudioManager::SetMasterVolume(v); }},
        {"SetMusicVolume", config.MusicMixer, [](float v) { AudioManager::SetMusicVolume(v); }},
        {"SetSoundVolume", config.SFXMixer, [](float v) { AudioManager::SetSoundVolume(v); }},
        {"SetAmbientVolume", config.AmbientMixer, [](float v) { AudioManager::SetAmbientVolume(v); }},
        {"SetSoundVolume, ramped", config.SFXMixer,
         [](float v) { AudioManager::SetSoundVolume(v, 1.0f, 0.5f); }},
        {"SetMusicVolume, ramped", config.MusicMixer, [](float v) { AudioManager::SetMusicVolume(v, 2.0f); }},
        {"MixerGroup::SetVolume (cache only)", config.AmbientMixer,
         [&config](float v) { config.AmbientMixer.SetVolume(v); }},
    };
    for (const EntryPoint& entry : entryPoints)
    {
        for (const BadValue& bad : kBadValues)
        {
            SCOPED_TRACE(std::string(entry.name) + " " + bad.text);
            // Gives the bus a known volume before each bad value, so that the previous round
            // cannot hide a change.
            entry.bus.SetVolume(0.3f, 0.0f, 0.0f);
            const float decibels = Decibels(entry.bus.VolumeKey);
            log->Clear();

            entry.set(bad.value);
            // 12 * 0.25 s = 3 s, longer than the longest ramp in the table, which takes 2 s.
            Frames(12, 0.25f); // past any ramp it could have started
            EXPECT_FLOAT_EQ(entry.bus.Volume(), 0.3f);
            // Compared exactly, since a refused call must not write to the mixer even to restore
            // the same level.
            EXPECT_EQ(Decibels(entry.bus.VolumeKey), decibels);
            EXPECT_EQ(log->Count(LogType::Warning), 1u);
            EXPECT_TRUE(log->Contains(LogType::Warning,
                                      "[AudioManager] " + entry.bus.VolumeKey + ": volume " + bad.text +
                                          " is not a finite number; the bus keeps its volume"));
        }
    }
}

// Refusal has to come before the running ramp is stopped, or a bad value would freeze the bus half
// way.
TEST_F(AudioManagerTest, ARefusedVolumeLeavesARunningRampAlone)
{
    Initialize();
    MixerGroup& sfx = AudioManager::Config()->SFXMixer;
    AudioManager::SetSoundVolume(0.0f);
    AudioManager::SetSoundVolume(1.0f, 1.0f);
    Frames(2, 0.25f);
    // Taken 0.5 s into a ramp of 1 s. The three frames after the refused call pass its end at 1.25
    // s.
    const float midway = sfx.Volume();
    EXPECT_GT(midway, 0.0f);
    AudioManager::SetSoundVolume(kNaN, 1.0f);
    EXPECT_EQ(sfx.Volume(), midway);
    Frames(3, 0.25f);
    EXPECT_FLOAT_EQ(sfx.Volume(), 1.0f) << "the ramp went on to its end";
    EXPECT_FLOAT_EQ(Decibels("sfx_volume"), 0.0f);

    // A ramp whose duration or delay is not finite is refused too (the tween facility's
    // progress over an infinite duration is not a number); a delay is ignored at once.
    struct Case
    {
        float duration;
        float delay;
        float expected;
        // Null when the call is accepted and no warning may appear.
        const char* warning;
    };
    // A duration of zero or below sets the volume at once, so its delay is not looked at even when
    // it is NaN or infinite. With a positive or NaN duration, both numbers must be finite.
    const Case cases[] = {
        {kNaN, 0.0f, 1.0f, "ramp duration NaN"},
        {kInfinity, 0.0f, 1.0f, "ramp duration Infinity"},
        {0.5f, kNaN, 1.0f, "ramp delay NaN"},
        {0.5f, -kInfinity, 1.0f, "ramp delay -Infinity"},
        {0.0f, kNaN, 0.25f, nullptr},
        {-kInfinity, kInfinity, 0.25f, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.duration) + " after " + std::to_string(c.delay));
        // Starting from 1 separates the outcomes: 1 afterwards means refused, 0.25 means accepted.
        AudioManager::SetSoundVolume(1.0f);
        log->Clear();
        AudioManager::SetSoundVolume(0.25f, c.duration, c.delay);
        // One second, twice the longest finite ramp in the table.
        Frames(4, 0.25f);
        EXPECT_FLOAT_EQ(sfx.Volume(), c.expected);
        EXPECT_NEAR(Decibels("sfx_volume"), 20.0f * std::log10(c.expected), 1e-4f);
        EXPECT_EQ(log->Count(LogType::Warning), c.warning != nullptr ? 1u : 0u);
        if (c.warning != nullptr)
        {
            EXPECT_TRUE(
                log->Contains(LogType::Warning, std::string("[AudioManager] sfx_volume: ") + c.warning +
                                                    " is not a finite number; the bus keeps its volume"));
        }
    }
}

// 1000 dB is a factor of 10^50, while a float ends near 3.4 * 10^38. The reading must be capped,
// because a ramp that starts from infinity would compute infinity minus infinity and yield NaN.
TEST_F(AudioManagerTest, AMixerLevelTooLoudForAFloatReadsAsTheLargestFloat)
{
    Initialize();
    MixerGroup& music = AudioManager::Config()->MusicMixer;
    // Written to the mixer directly, since SetMusicVolume would hold the volume at 1.
    ASSERT_TRUE(AudioManager::Config()->Mixer()->SetFloat("music_volume", 1000.0f));
    EXPECT_EQ(music.Volume(), std::numeric_limits<float>::max());
    AudioManager::SetMusicVolume(0.5f, 1.0f);
    // Looks at each frame and not just the end, as a NaN in the middle could be covered by the
    // final value. Five frames make 1.25 s, past the ramp of 1 s.
    for (int frame = 0; frame < 5; ++frame)
    {
        Frames(1, 0.25f);
        EXPECT_TRUE(std::isfinite(music.Volume())) << frame;
    }
    EXPECT_FLOAT_EQ(music.Volume(), 0.5f);
    EXPECT_EQ(log->Count(LogType::Warning), 0u);
}

// Asset values are applied first and overrides after them, and a value that is not finite is
// skipped at either step. A bad asset pitch therefore leaves the source's 1, while a bad override
// leaves the asset's 1.5.
TEST_F(AudioManagerTest, PooledSourcesKeepTheirPitchAndVolumeWhenGivenNonFiniteOnes)
{
    Initialize();
    struct Case
    {
        const char* name;
        float assetPitch;
        float assetVolume;
        bool applyTimeScale;
        float volumeOverride; // -1: none
        float pitchOverride; // -1: none
        float expectedPitch;
        float expectedVolume;
        const char* refusedPitch; // as the warning writes it; null: none refused
        const char* refusedVolume; // likewise
    };
    // No frame runs between the cases, so the earlier sources stay in use and each case gets a new
    // one with pitch 1 and volume 1.
    const Case cases[] = {
        {"asset pitch NaN", kNaN, 0.5f, false, -1.0f, -1.0f, 1.0f, 0.5f, "NaN", nullptr},
        {"asset pitch NaN, time scale", kNaN, 0.5f, true, -1.0f, -1.0f, 1.0f, 0.5f, "NaN", nullptr},
        {"asset pitch infinite", kInfinity, 0.5f, false, -1.0f, -1.0f, 1.0f, 0.5f, "Infinity", nullptr},
        {"asset volume -infinite", 1.5f, -kInfinity, false, -1.0f, -1.0f, 1.5f, 1.0f, nullptr, "-Infinity"},
        {"overrides NaN and infinite", 1.5f, 0.5f, false, kNaN, kInfinity, 1.5f, 0.5f, "Infinity", "NaN"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        log->Clear();
        AudioClipAsset asset = MakeAsset();
        asset._pitch = c.assetPitch;
        asset._volume = c.assetVolume;
        asset._applyTimeScale = c.applyTimeScale;
        AudioSource* source = AudioExtension::Play(&asset, c.volumeOverride, c.pitchOverride);
        ASSERT_NE(source, nullptr);
        EXPECT_FLOAT_EQ(source->pitch(), c.expectedPitch);
        EXPECT_FLOAT_EQ(source->volume(), c.expectedVolume);
        std::vector<std::string> warnings;
        // The warning names the value that stays, so it is built from the expected pitch and the
        // source's own name.
        if (c.refusedPitch != nullptr)
            warnings.push_back(
                engine::Format("AudioSource {0}: pitch {1} is not a finite number; it stays {2}",
                               source->name(), c.refusedPitch, c.expectedPitch));
        if (c.refusedVolume != nullptr)
            warnings.push_back(
                engine::Format("AudioSource {0}: volume {1} is not a finite number; it stays {2}",
                               source->name(), c.refusedVolume, c.expectedVolume));
        // Comparing counts rules out a further warning, such as one repeated for the same value.
        EXPECT_EQ(log->Count(LogType::Warning), warnings.size());
        for (const std::string& warning : warnings)
            EXPECT_TRUE(log->Contains(LogType::Warning, warning)) << warning;
    }
}

// Just the names of the four buses are matched. UI is a real group of the mixer, but it has no bus
// and falls back to SFX just like the unknown Voice.
TEST_F(AudioManagerTest, OutputGroupsAreMatchedByNameAndEverythingElseGoesToSoundEffects)
{
    Initialize();
    struct Case
    {
        const char* outputGroup;
        const char* expectedGroup;
    };
    for (const Case c : {Case{"Music", "Music"}, Case{"Ambient", "Ambient"}, Case{"Master", "Master"},
                         Case{"SFX", "SFX"}, Case{"UI", "SFX"}, Case{"Voice", "SFX"}, Case{"", "SFX"}})
    {
        AudioClipAsset asset = MakeAsset();
        asset._outputGroup = c.outputGroup;
        AudioSource* source = AudioManager::Play(&asset);
        ASSERT_NE(source, nullptr);
        ASSERT_NE(source->outputAudioMixerGroup(), nullptr) << c.outputGroup;
        EXPECT_EQ(source->outputAudioMixerGroup()->name(), c.expectedGroup) << c.outputGroup;
    }
}

// The element's place on the screen becomes an offset from the listener, with the centre at zero
// and each edge at 1. An anchor at 0.75 gives (0.75 - 0.5) * 2 = 0.5. The corner would be (1, 1),
// which is longer than one unit and is shortened to about (0.707, 0.707).
TEST_F(AudioManagerTest, PlayOnUIPlacesTheSoundAroundTheListenerWithinOneUnit)
{
    Initialize();
    // The screen is not square, so an offset measured in pixels would give the corner unequal x
    // and y.
    engine::Screen::SetSize(800, 600);
    engine::GameObject& listenerObject = engine::GameObject::Create("Listener");
    listenerObject.AddComponent<engine::AudioListener>();
    listenerObject.transform().SetPosition({10.0f, 20.0f, 30.0f});
    // The quarter turn makes an offset along world axes differ from one along the listener's axes,
    // which is the one expected.
    listenerObject.transform().SetRotation(engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
    engine::GameObject& canvasObject = engine::GameObject::Create("Canvas");
    canvasObject.AddComponent<engine::Canvas>();
    AudioClipAsset asset = MakeAsset();

    const float diagonal = std::sqrt(0.5f);
    struct Case
    {
        engine::Vector2 anchor;
        engine::Vector3 local;
    };
    for (const Case c :
         {Case{{1.0f, 1.0f}, {diagonal, diagonal, 0.0f}}, Case{{0.5f, 0.5f}, {0.0f, 0.0f, 0.0f}},
          Case{{0.0f, 0.5f}, {-1.0f, 0.0f, 0.0f}}, Case{{0.75f, 0.5f}, {0.5f, 0.0f, 0.0f}}})
    {
        engine::GameObject& element = engine::GameObject::Create("Button", &canvasObject.transform());
        engine::RectTransform& rect = engine::RectTransform::Of(element);
        // Equal anchors put the element at a single point of the canvas, given as a fraction of
        // its size.
        rect.SetAnchorMin(c.anchor);
        rect.SetAnchorMax(c.anchor);

        AudioSource* source = AudioExtension::PlayOnUI(&asset, rect);
        ASSERT_NE(source, nullptr);
        const engine::Vector3 expected = listenerObject.transform().TransformPoint(c.local);
        EXPECT_NEAR((source->transform().position() - expected).magnitude(), 0.0f, 1e-3f)
            << c.anchor.x << "," << c.anchor.y;
    }
}

// A canvas in the world has a real position, so the sound is placed there and not around the
// listener.
TEST_F(AudioManagerTest, PlayOnUIOnAWorldSpaceCanvasPlaysAtTheElementsWorldPoint)
{
    Initialize();
    engine::GameObject& listenerObject = engine::GameObject::Create("Listener");
    listenerObject.AddComponent<engine::AudioListener>();
    // Far from the board, so that a sound placed within one unit of the listener would miss by a
    // wide margin.
    listenerObject.transform().SetPosition({-50.0f, 0.0f, 0.0f});
    // 400 x 200 units, a hundredth of a unit each, at (10, 2, 5) turned a quarter about up.
    engine::GameObject& board = engine::GameObject::Create("Board");
    board.AddComponent<engine::Canvas>().SetRenderMode(engine::RenderMode::WorldSpace);
    engine::RectTransform::Of(board).SetSizeDelta({400.0f, 200.0f});
    board.transform().SetLocalPosition({10.0f, 2.0f, 5.0f});
    board.transform().SetLocalRotation(engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
    board.transform().SetLocalScale({0.01f, 0.01f, 0.01f});
    engine::GameObject& element = engine::GameObject::Create("Sign", &board.transform());
    engine::RectTransform& rect = engine::RectTransform::Of(element);
    rect.SetAnchorMin({1.0f, 1.0f});
    rect.SetAnchorMax({1.0f, 1.0f});
    AudioClipAsset asset = MakeAsset();

    AudioSource* source = AudioExtension::PlayOnUI(&asset, rect);
    ASSERT_NE(source, nullptr);
    // The top-right corner: +x of the canvas is -z of the world after the quarter turn.
    const engine::Vector3 p = source->transform().position();
    // The corner is (200, 100) from the centre, or (2, 1) after scaling. The turn takes the 2
    // along -z, so (10, 2, 5) becomes (10, 3, 3).
    EXPECT_NEAR((p - engine::Vector3(10.0f, 3.0f, 3.0f)).magnitude(), 0.0f, 1e-3f)
        << p.x << "," << p.y << "," << p.z;
}

// One read and two writes, one of them ramped, all meet the missing parameter, yet the warning
// appears once.
TEST_F(AudioManagerTest, AMissingMixerParameterReadsZeroIgnoresSettingsAndWarnsOnce)
{
    Initialize(true, "ambient_missing");
    MixerGroup& ambient = AudioManager::Config()->AmbientMixer;
    EXPECT_EQ(ambient.Volume(), 0.0f);
    AudioManager::SetAmbientVolume(1.0f);
    AudioManager::SetAmbientVolume(1.0f, 1.0f);
    Frames(5, 0.25f);
    EXPECT_EQ(ambient.Volume(), 0.0f);
    EXPECT_FLOAT_EQ(Decibels("ambient_volume"), 0.0f) << "no other parameter is touched";
    EXPECT_EQ(log->Count(LogType::Warning), 1u);
    EXPECT_TRUE(
        log->Contains(LogType::Warning, "[AudioManager] Mixer has no exposed parameter ambient_missing"));
}

// Missing settings cost one error at Initialize and no more. Sounds still play without a mixer
// group, and setting a volume must be harmless while Config is null.
TEST_F(AudioManagerTest, WithoutAudioSettingsSoundsPlayUnroutedAndVolumesStay)
{
    Initialize(false);
    EXPECT_EQ(log->Count(LogType::Error), 1u);
    EXPECT_EQ(AudioManager::Config(), nullptr);
    AudioManager::SetMasterVolume(0.0f, 1.0f);
    AudioClipAsset asset = MakeAsset();
    AudioSource* source = AudioManager::Play(&asset);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->outputAudioMixerGroup(), nullptr);
    Frames(2);
    EXPECT_TRUE(source->isPlaying());
}

// Calls no Initialize itself: running the start-up stage has to do it. The hook is registered
// twice, and the count of objects at the end shows that nothing was built twice.
TEST_F(AudioManagerTest, TheLoadTimeHookBuildsObjectsKeptAcrossSceneLoads)
{
    UseResources();
    engine::SceneManager::RegisterScene("Next", 1, [](engine::Scene&) {});
    RegisterServicesLoadTimeHooks();
    RegisterServicesLoadTimeHooks();
    engine::StartupHooks::Run(engine::StartupStage::BeforeSceneLoad);
    ASSERT_TRUE(AudioManager::IsInitialized());
    ASSERT_NE(AudioManager::Config(), nullptr);

    AudioClipAsset asset = MakeAsset();
    // Held as a Ref, because a plain pointer could not tell whether the scene load destroyed the
    // source.
    const engine::Ref<AudioSource> playing = AudioManager::Play(&asset);
    engine::SceneManager::LoadScene("Next");
    EXPECT_NE(playing.TryGet(), nullptr);
    ASSERT_NE(engine::GameObject::Find("audio_source_pool"), nullptr);
    // The argument includes inactive objects, without which the inactive template would not be
    // found.
    const auto templates = engine::SceneManager::FindObjectsOfType<AudioSourcePoolable>(true);
    ASSERT_EQ(templates.size(), 2u) << "the template and the pooled item";
    EXPECT_FALSE(templates[0]->gameObject().activeSelf()) << templates[0]->gameObject().name();
    EXPECT_EQ(templates[0]->gameObject().name(), "audio_source_poolable");
}

// Pool items can vanish in three ways here: the source alone, the whole item, or the pool root
// with its contents. After each, Play must give a working source and log nothing.
TEST_F(AudioManagerTest, SoundObjectsDestroyedBySomeoneElseAreReplaced)
{
    Initialize();
    AudioClipAsset asset = MakeAsset({1.0f});
    const engine::Ref<AudioSource> first = AudioManager::Play(&asset);
    const engine::Ref<AudioSource> second = AudioManager::Play(&asset);
    // 2.5 s end both clips of 1 s, so both items are back in the pool before they are destroyed.
    Frames(10, 0.25f);
    ASSERT_FALSE(first->gameObject().activeSelf());

    // Pooled: one item loses its source, the other goes whole; both are still there this frame.
    engine::Object::Destroy(first.TryGet());
    engine::Object::Destroy(second->gameObject());
    // Asked in the same frame as the two Destroy calls, when the doomed objects can still be
    // reached. Checking for null alone would hand one of them out.
    const engine::Ref<AudioSource> fresh = AudioManager::Play(&asset);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, first) << "a dying source is not handed out";
    EXPECT_NE(fresh, second);
    Frames(2, 0.25f);
    // Checked again after the pending destruction has run, which would have taken the source with
    // it if it belonged to a doomed item.
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->isPlaying());

    // Playing, and then the pool root with everything below it.
    engine::Object::Destroy(fresh->gameObject());
    Frames(1, 0.25f);
    engine::Object::Destroy(PoolRoot().gameObject());
    Frames(1, 0.25f);
    // Needs a new root as well as a new item. The parent check below looks the root up again by
    // name.
    const engine::Ref<AudioSource> rebuilt = AudioManager::Play(&asset);
    ASSERT_NE(rebuilt, nullptr);
    Frames(2, 0.25f);
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_TRUE(rebuilt->isPlaying());
    EXPECT_EQ(rebuilt->transform().parent(), &PoolRoot());
    EXPECT_TRUE(log->messages.empty());
}

// Uses the resources root that the fixture leaves in place instead of a test folder, so a broken
// bus key or clip file in the game's own data fails here.
TEST_F(AudioManagerTest, ShippedAudioAssetsLoadWithoutComplaint)
{
    AudioManager::Initialize();
    AudioManagerConfig* config = AudioManager::Config();
    ASSERT_NE(config, nullptr);
    for (MixerGroup* bus :
         {&config->MasterMixer, &config->MusicMixer, &config->SFXMixer, &config->AmbientMixer})
    {
        ASSERT_NE(bus->Group, nullptr);
        EXPECT_TRUE(config->Mixer()->GetFloat(bus->VolumeKey).has_value()) << bus->VolumeKey;
    }
    for (const char* path : {"Audio/Click", "Audio/CoinPickup", "Audio/Crash"})
    {
        auto asset = engine::Resources::Load<AudioClipAsset>(path);
        ASSERT_NE(asset, nullptr) << path;
        EXPECT_FALSE(asset->_clips.empty()) << path;
        EXPECT_NE(asset->_clips[0]->length(), 0.0f) << path;
    }
    // Two clips let the no-repeat rule vary the sound from one coin to the next.
    EXPECT_EQ(engine::Resources::Load<AudioClipAsset>("Audio/CoinPickup")->_clips.size(), 2u);
    EXPECT_EQ(log->messages.size(), 0u) << (log->messages.empty() ? "" : log->messages[0].text);
}

// The lengths must match what the asset files state. A peak above 0.05 rules out samples that are
// present but silent.
TEST_F(AudioManagerTest, ShippedAudioAssetsDescribeSoundsWithSamplesOfTheirWrittenLengths)
{
    struct Case
    {
        const char* path;
        float length;
    };
    for (const Case c : {Case{"Audio/Click", 0.08f}, Case{"Audio/CoinPickup", 0.25f},
                         Case{"Audio/Crash", 1.2f}, Case{"Audio/SlingshotNoPass", 0.3f},
                         Case{"Audio/SlingshotRelease", 0.35f}, Case{"Audio/SlingshotStretch", 1.0f}})
    {
        auto asset = engine::Resources::Load<AudioClipAsset>(c.path);
        ASSERT_NE(asset, nullptr) << c.path;
        for (const AudioClipAsset::Clip& clip : asset->_clips)
        {
            EXPECT_TRUE(clip->hasSamples()) << c.path;
            EXPECT_NEAR(clip->length(), c.length, 1e-4f) << c.path;
            float peak = 0.0f;
            for (const float sample : clip->data())
                peak = std::max(peak, std::abs(sample));
            EXPECT_GT(peak, 0.05f) << c.path;
        }
    }
    EXPECT_EQ(log->messages.size(), 0u) << (log->messages.empty() ? "" : log->messages[0].text);
}

// One asset mixes good and bad sample sources. A clip whose samples fail stays in the list with
// its written length, so the others keep their places.
TEST_F(AudioManagerTest, ClipsTakeTheirSamplesFromAWavFileOrASoundAndKeepTheirLengthWhenTheseFail)
{
    UseResources(false);
    // Read after UseResources has moved the root, so the files below land in the test folder.
    const auto root = engine::Resources::root();
    std::filesystem::create_directories(root / "Audio" / "Samples");
    // A mono 16-bit file of two frames at 8 kHz.
    const unsigned char wav[] = {'R',  'I',  'F', 'F', 40,   0,    0, 0, 'W', 'A',  'V', 'E',
                                 'f',  'm',  't', ' ', 16,   0,    0, 0, 1,   0,    1,   0,
                                 0x40, 0x1F, 0,   0,   0x80, 0x3E, 0, 0, 2,   0,    16,  0,
                                 'd',  'a',  't', 'a', 4,    0,    0, 0, 0,   0x40, 0,   0xC0};
    // Binary mode keeps the bytes as they are, where text mode may alter line ends on some
    // platforms.
    std::ofstream(root / "Audio" / "Samples" / "two.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(wav), sizeof(wav));
    // The first, fourth and fifth clips end up with samples. The second leaves the folder, the
    // third names no existing file, and the last asks for no samples at all.
    std::ofstream(root / "Audio" / "Mixed.json") << R"({"_clips": [
        {"name": "file", "length": 9, "wav": "Audio/Samples/two.wav"},
        {"name": "outside", "length": 0.5, "wav": "../two.wav"},
        {"name": "missing", "length": 0.5, "wav": "Audio/Samples/none.wav"},
        {"name": "hum", "length": 0.5, "sound": {"waveform": "hum", "frequency": 100}},
        {"name": "hiss", "length": 0.5, "sound": {"waveform": "noise", "volume": 0.5}},
        {"name": "plain", "length": 0.5}]})";

    auto asset = engine::Resources::Load<AudioClipAsset>("Audio/Mixed");
    ASSERT_NE(asset, nullptr);
    ASSERT_EQ(asset->_clips.size(), 6u);
    const auto& clips = asset->_clips;
    EXPECT_EQ(std::vector<float>(clips[0]->data().begin(), clips[0]->data().end()),
              (std::vector<float>{0.5f, -0.5f}));
    // Two frames at 8000 a second last 0.00025 s, so the 9 written in the asset is overruled.
    EXPECT_FLOAT_EQ(clips[0]->length(), 2.0f / 8000.0f); // the file's, not the written one
    // The clips outside, missing and plain.
    for (std::size_t i : {1u, 2u, 5u})
    {
        EXPECT_FALSE(clips[i]->hasSamples()) << clips[i]->name();
        EXPECT_EQ(clips[i]->length(), 0.5f) << clips[i]->name();
    }
    EXPECT_TRUE(clips[3]->hasSamples()); // a sine instead
    EXPECT_TRUE(clips[4]->hasSamples());
    EXPECT_NEAR(clips[4]->length(), 0.5f, 1e-4f);
    // Messages come in the order of the clips. The plain clip adds none, as having no samples is
    // allowed.
    ASSERT_EQ(log->messages.size(), 3u);
    EXPECT_EQ(log->messages[0].text,
              "AudioClip outside: wav path ../two.wav leaves the resources folder; it plays without samples");
    // Just the start is compared, because the rest may hold a path that differs from one machine
    // to the next.
    EXPECT_TRUE(log->messages[1].text.starts_with("AudioClip missing: cannot open "))
        << log->messages[1].text;
    EXPECT_EQ(log->messages[2].text, "AudioClip hum: unknown waveform hum; it plays a sine");
}

}
}
