// Every audio entry point that takes a volume, a pitch or a mixer level refuses a value
// that is not a finite number: a warning, and the last good value stays.

#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioOutput.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/text/Format.h"
#include "tests/support/EngineTest.h"

namespace engine
{
namespace
{

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The text is kept beside the value because the tests compare whole warning messages, in which the
// number appears in this spelling.
struct BadValue
{
    float value;
    const char* text; // as Format writes it
};

// NaN and both infinities are listed because a range check alone treats them differently:
// comparisons with NaN are false, while an infinity could be clamped to a limit.
constexpr BadValue kBadValues[] = {{kNaN, "NaN"}, {kInfinity, "Infinity"}, {-kInfinity, "-Infinity"}};

using AudioNonFiniteTest = tests::LoggedEngineTest;

// Puts four setters behind one pair of functions, set and get, and runs each against each bad
// value. A new entry point can be covered by adding a row.
TEST_F(AudioNonFiniteTest, EveryVolumePitchAndMixerSetterKeepsItsLastGoodValue)
{
    AudioSource& source = GameObject::Create("Engine").AddComponent<AudioSource>();
    AudioMixer mixer("Main");
    // The parameter has to be exposed before the table is used: its getter dereferences the result
    // of GetFloat, which is empty for an unknown name.
    mixer.ExposeParameter("sfx_volume", -10.0f, &mixer.AddGroup("SFX"));

    struct EntryPoint
    {
        const char* name;
        float good; // set first, so the value kept is not a default
        std::function<void(float)> set;
        std::function<float()> get;
        std::string warning; // {0}: the value, {1}: the value kept
    };
    // The lambdas capture the source and the mixer by reference, so both must outlive the table.
    const EntryPoint entryPoints[] = {
        {"AudioSource::SetVolume", 0.25f, [&](float v) { source.SetVolume(v); },
         [&] { return source.volume(); },
         "AudioSource Engine: volume {0} is not a finite number; it stays {1}"},
        {"AudioSource::SetPitch", 1.5f, [&](float v) { source.SetPitch(v); }, [&] { return source.pitch(); },
         "AudioSource Engine: pitch {0} is not a finite number; it stays {1}"},
        {"AudioListener::SetVolume", 0.5f, [](float v) { AudioListener::SetVolume(v); },
         [] { return AudioListener::volume(); },
         "AudioListener: volume {0} is not a finite number; it stays {1}"},
        {"AudioMixer::SetFloat", -6.0f, [&](float v) { mixer.SetFloat("sfx_volume", v); },
         [&] { return *mixer.GetFloat("sfx_volume"); },
         "AudioMixer Main: parameter sfx_volume refuses {0}, not a finite number; it stays {1}"},
    };
    for (const EntryPoint& entry : entryPoints)
    {
        for (const BadValue& bad : kBadValues)
        {
            SCOPED_TRACE(std::string(entry.name) + " " + bad.text);
            // The good value is set before the log and the output are cleared. In the other order,
            // the event from a successful SetFloat would remain and break the check for an empty
            // output.
            entry.set(entry.good);
            log->Clear();
            AudioSystem::nullOutput().Clear();

            entry.set(bad.value);
            // Compared exactly: the stored value must be untouched, not merely close.
            EXPECT_EQ(entry.get(), entry.good);
            EXPECT_EQ(log->Count(LogType::Warning), 1u);
            EXPECT_TRUE(
                log->Contains(LogType::Warning, Format(entry.warning, bad.text, ToString(entry.good))));
            EXPECT_TRUE(AudioSystem::nullOutput().events().empty()) << "nothing reaches the output";
        }
    }

    // SetFloat says that nothing changed, as for a parameter that is not exposed.
    EXPECT_FALSE(mixer.SetFloat("sfx_volume", kNaN));
    EXPECT_TRUE(mixer.SetFloat("sfx_volume", -3.0f));
}

// A one-shot has no earlier scale to fall back on, so unlike the setters it replaces a bad value
// with 1 and still plays.
TEST_F(AudioNonFiniteTest, AOneShotWithANonFiniteScalePlaysAtOne)
{
    AudioSource& source = GameObject::Create("Engine").AddComponent<AudioSource>();
    const auto clip = AudioClip::Create("ding", 1.0f);
    for (const BadValue& bad : kBadValues)
    {
        SCOPED_TRACE(bad.text);
        log->Clear();
        source.PlayOneShot(clip, bad.value);
        // No time passes between rounds, so earlier one-shots are still in the list and the newest
        // is at the back.
        ASSERT_FALSE(source.oneShots().empty());
        EXPECT_EQ(source.oneShots().back().volumeScale, 1.0f);
        EXPECT_TRUE(log->Contains(
            LogType::Warning,
            Format("AudioSource Engine: one-shot volume scale {0} is not a finite number; it plays at 1",
                   bad.text)));
    }
    // A finite negative scale takes another path: it is raised to 0, not replaced by 1.
    source.PlayOneShot(clip, -2.0f);
    EXPECT_EQ(source.oneShots().back().volumeScale, 0.0f) << "a finite scale below 0 is still 0";
}

// Covers both cases of a bad default: a name exposed for the first time, which falls back to 0,
// and a name already known, which keeps its current value and its default.
TEST_F(AudioNonFiniteTest, ANonFiniteDefaultLevelIsRefused)
{
    for (const BadValue& bad : kBadValues)
    {
        SCOPED_TRACE(bad.text);
        // A new mixer each round keeps "fresh" unknown when it is exposed; on a shared mixer the
        // second round would meet a known name.
        AudioMixer mixer("Main");
        AudioMixerGroup& music = mixer.AddGroup("Music");
        AudioMixerGroup& voice = mixer.AddGroup("Voice");
        log->Clear();
        mixer.ExposeParameter("fresh", bad.value, &music);
        EXPECT_EQ(mixer.GetFloat("fresh"), 0.0f);
        EXPECT_TRUE(log->Contains(LogType::Warning, Format("AudioMixer Main: parameter fresh cannot default "
                                                           "to {0}, not a finite number; it defaults to 0",
                                                           bad.text)));

        // Exposed without a group and then set away from its default, so that the value in use
        // (-6) and the default (-12) can be told apart.
        mixer.ExposeParameter("known", -12.0f);
        mixer.SetFloat("known", -6.0f);
        log->Clear();
        // The refusal concerns the level alone. The group passed in the same call is still bound,
        // which the check on voice below confirms.
        mixer.ExposeParameter("known", bad.value, &voice);
        EXPECT_EQ(mixer.GetFloat("known"), -6.0f);
        EXPECT_EQ(log->Count(LogType::Warning), 1u);
        EXPECT_TRUE(log->Contains(LogType::Warning, Format("AudioMixer Main: parameter known cannot default "
                                                           "to {0}, not a finite number; it keeps its values",
                                                           bad.text)));
        // Clearing removes the -6 and so reveals the default, which must still be -12.
        EXPECT_TRUE(mixer.ClearFloat("known"));
        EXPECT_EQ(mixer.GetFloat("known"), -12.0f) << "its default is kept too";
        // The voice group follows the parameter it was bound to, so it shows the restored default,
        // while music stays at the 0 that "fresh" fell back to.
        EXPECT_EQ(voice.volumeDecibels(), -12.0f) << "bound to the group named in the refused call";
        EXPECT_EQ(music.volumeDecibels(), 0.0f);
    }
}

}
}
