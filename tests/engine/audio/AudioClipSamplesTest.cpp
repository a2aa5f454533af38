/*
 * Builds WAVE files byte by byte in memory and checks the clips that come out of WavReader,
 * ProceduralSound and AudioClip::Create. The Put helpers append fields to a byte vector, Wav
 * strings them into a header plus data chunk, and Pcm16 and Float32 encode the samples it is
 * given. The reader tests pass those bytes to WavReader::Read, or through a file in dataDir to
 * WavReader::Load. The tone and noise tests measure the rendered samples themselves: crossings for
 * pitch, peaks for level, differences between neighbours for smoothness. Refused input is checked
 * by a clip that exists but has no samples, and by the count of messages in the fixture's log.
 */
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ProceduralSound.h"
#include "engine/audio/WavReader.h"
#include "tests/support/EngineTest.h"

namespace engine
{
namespace
{

using AudioClipSamplesTest = tests::LoggedEngineTest;

// Appends the low byte first, so 0x1234 goes out as 34 12. Bits above the lowest 16 are dropped.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// The low half goes first, which keeps the whole value little-endian: 48000 is 0x0000BB80 and
// becomes 80 BB 00 00.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// Copies exactly four characters and no terminator, so the tag must have at least four. That is
// why "fmt " carries a trailing space.
void PutTag(std::vector<std::uint8_t>& out, const char* tag)
{
    out.insert(out.end(), tag, tag + 4);
}

// The defaults describe a valid 16-bit mono PCM file, so a test names just the fields it wants to
// differ.
struct WavLayout
{
    std::uint16_t format = 1;
    std::uint16_t channels = 1;
    std::uint32_t rate = 8000;
    std::uint16_t bits = 16;
    bool extensible = false;
    /// Written before "fmt ", to show that unknown chunks are skipped.
    bool listChunk = false;
};

/// A WAVE file holding `data` as the sample bytes.
std::vector<std::uint8_t> Wav(const WavLayout& layout, const std::vector<std::uint8_t>& data)
{
    std::vector<std::uint8_t> out;
    PutTag(out, "RIFF");
    Put32(out, 0); // patched below
    PutTag(out, "WAVE");
    if (layout.listChunk)
    {
        PutTag(out, "LIST");
        // The stated size leaves out the pad byte. A reader that skipped 3 bytes instead of 4
        // would look for the next tag one byte too early.
        Put32(out, 3);
        out.insert(out.end(), {'a', 'b', 'c', 0}); // odd size, padded
    }
    PutTag(out, "fmt ");
    // The plain format chunk is 2 + 2 + 4 + 4 + 2 + 2 = 16 bytes. The extensible one adds 2 + 2 +
    // 4 + 2 + 14 = 24 more, which gives 40.
    Put32(out, layout.extensible ? 40 : 16);
    // An extensible header holds the marker 0xFFFE here, and the real format moves to the start of
    // the sub-format field below.
    Put16(out, layout.extensible ? 0xFFFE : layout.format);
    Put16(out, layout.channels);
    Put32(out, layout.rate);
    // Bytes per second, then bytes per frame: 48000 Hz, 2 channels and 32 bits give 384000 and 8.
    Put32(out, layout.rate * layout.channels * layout.bits / 8);
    Put16(out, static_cast<std::uint16_t>(layout.channels * layout.bits / 8));
    Put16(out, layout.bits);
    if (layout.extensible)
    {
        // Counts the extension bytes that follow it: 2 + 4 + 2 + 14 = 22.
        Put16(out, 22);
        Put16(out, layout.bits);
        Put32(out, 3);
        Put16(out, layout.format);
        out.insert(out.end(), 14, 0);
    }
    PutTag(out, "data");
    Put32(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    // The RIFF size does not count its own tag and size field, hence the 8. It can be filled in
    // only now that all chunks are written.
    const auto size = static_cast<std::uint32_t>(out.size() - 8);
    std::memcpy(out.data() + 4, &size, 4); // the test machines are little-endian like the format
    return out;
}

// The cast to unsigned keeps the two's complement bits, so -32768 becomes 0x8000 and is written as
// 00 80.
std::vector<std::uint8_t> Pcm16(std::initializer_list<std::int16_t> samples)
{
    std::vector<std::uint8_t> out;
    for (const std::int16_t s : samples)
        Put16(out, static_cast<std::uint16_t>(s));
    return out;
}

std::vector<std::uint8_t> Float32(std::initializer_list<float> samples)
{
    std::vector<std::uint8_t> out;
    for (const float s : samples)
    {
        // The bit pattern is copied, not the value: a numeric conversion would turn 0.25 into 0.
        std::uint32_t bits = 0;
        std::memcpy(&bits, &s, 4);
        Put32(out, bits);
    }
    return out;
}

TEST_F(AudioClipSamplesTest, WavFilesOfPcm16AndFloat32BecomeFloatSamples)
{
    // Samples are expected to be divided by 32768, so 16384 gives 0.5 and -32768 gives exactly -1,
    // while 32767 stays just under 1.
    const auto mono = WavReader::Read("mono", Wav({.listChunk = true}, Pcm16({0, 16384, -32768, 32767})));
    ASSERT_TRUE(mono->hasSamples());
    EXPECT_EQ(mono->channels(), 1);
    EXPECT_EQ(mono->frequency(), 8000);
    EXPECT_EQ(mono->frameCount(), 4);
    EXPECT_FLOAT_EQ(mono->length(), 4.0f / 8000.0f);
    EXPECT_EQ(std::vector<float>(mono->data().begin(), mono->data().end()),
              (std::vector<float>{0.0f, 0.5f, -1.0f, 32767.0f / 32768.0f}));

    // Both header forms must give the same clip. The four floats are interleaved left and right,
    // hence two frames.
    for (const bool extensible : {false, true})
    {
        const auto stereo = WavReader::Read(
            "stereo", Wav({.format = 3, .channels = 2, .rate = 48000, .bits = 32, .extensible = extensible},
                          Float32({0.25f, -0.25f, 1.0f, -1.0f})));
        ASSERT_TRUE(stereo->hasSamples()) << extensible;
        EXPECT_EQ(stereo->channels(), 2);
        EXPECT_EQ(stereo->frameCount(), 2);
        EXPECT_EQ(std::vector<float>(stereo->data().begin(), stereo->data().end()),
                  (std::vector<float>{0.25f, -0.25f, 1.0f, -1.0f}));
    }
    EXPECT_TRUE(log->messages.empty());
}

TEST_F(AudioClipSamplesTest, BadOrUnsupportedWavFilesGiveAClipWithoutSamplesAndOneError)
{
    struct Case
    {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* cause;
    };
    std::vector<std::uint8_t> cut = Wav({}, Pcm16({1, 2, 3}));
    // The format chunk's body starts at byte 20 (12 for the RIFF header, 8 for tag and size), so
    // 30 bytes leave 10 of its 16.
    cut.resize(30); // inside the format chunk
    std::vector<std::uint8_t> riffOnly = Wav({}, {});
    // Twelve bytes are the RIFF tag, the size and the WAVE tag, with no chunk after them.
    riffOnly.resize(12);
    std::vector<std::uint8_t> notWave = Wav({}, Pcm16({1}));
    // Offset 8 is where the WAVE tag sits, so the file stays RIFF but is of another kind.
    std::memcpy(notWave.data() + 8, "AVI ", 4);
    const Case cases[] = {
        {"empty", {}, "not a RIFF/WAVE file"},
        {"not wave", notWave, "not a RIFF/WAVE file"},
        {"cut in the format", cut, "the format chunk is cut short"},
        {"no chunks", riffOnly, "the file has no format chunk"},
        {"8-bit", Wav({.bits = 8}, {1, 2}),
         "format 1 with 8-bit samples is not supported (PCM 16-bit and float 32-bit are)"},
        {"24-bit", Wav({.bits = 24}, {1, 2, 3}),
         "format 1 with 24-bit samples is not supported (PCM 16-bit and float 32-bit are)"},
        {"six channels", Wav({.channels = 6}, Pcm16({1, 2, 3, 4, 5, 6})),
         "6 channels are not supported (mono and stereo are)"},
        {"rate 0", Wav({.rate = 0}, Pcm16({1})), "the sample rate is 0"},
        {"NaN sample", Wav({.format = 3, .bits = 32}, Float32({NAN})), "a sample is not a finite number"},
    };
    for (const Case& c : cases)
    {
        // Clearing per case makes the count of one below belong to this case alone.
        log->Clear();
        const auto clip = WavReader::Read("bad", c.bytes);
        ASSERT_NE(clip, nullptr) << c.what;
        EXPECT_FALSE(clip->hasSamples()) << c.what;
        EXPECT_EQ(clip->length(), 0.0f) << c.what;
        ASSERT_EQ(log->messages.size(), 1u) << c.what;
        EXPECT_EQ(log->messages[0].text, std::string("AudioClip bad: ") + c.cause + "; it has no samples")
            << c.what;
    }
}

TEST_F(AudioClipSamplesTest, WavDataClaimingMoreThanTheFileHoldsReadsWhatIsThereAndMissingFilesFail)
{
    std::vector<std::uint8_t> bytes = Wav({}, Pcm16({100, 200, 300}));
    // The header still claims 6 data bytes but 3 remain: one whole sample and half of the next,
    // which is dropped.
    bytes.resize(bytes.size() - 3); // one and a half samples gone
    const auto clip = WavReader::Read("short", bytes);
    EXPECT_EQ(clip->frameCount(), 1);

    const auto path = dataDir / "tone.wav";
    {
        const std::vector<std::uint8_t> file = Wav({}, Pcm16({0, 0}));
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before Load opens the same path.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    }
    EXPECT_EQ(WavReader::Load("file", path)->frameCount(), 2);
    EXPECT_FALSE(WavReader::Load("missing", dataDir / "none.wav")->hasSamples());
    // One message for all three reads above.
    EXPECT_EQ(log->messages.size(), 1u);
}

/// Upward zero crossings per second of a mono clip.
float CrossingsPerSecond(const AudioClip& clip, int from, int to)
{
    int crossings = 0;
    for (int i = from + 1; i < to; ++i)
        crossings += clip.data()[i - 1] < 0.0f && clip.data()[i] >= 0.0f ? 1 : 0;
    // Crossings per frame times frames per second: 500 crossings over 48000 frames at 48000 Hz is
    // 500.
    return static_cast<float>(crossings) * clip.frequency() / static_cast<float>(to - from);
}

TEST_F(AudioClipSamplesTest, ProceduralTonesHaveTheirPitchLevelLengthAndEnvelope)
{
    ProceduralSound tone;
    tone.frequency = 500.0f;
    tone.volume = 0.5f;
    const auto clip = tone.Render("tone", 1.0f);
    ASSERT_TRUE(clip->hasSamples());
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 48000);
    EXPECT_FLOAT_EQ(clip->length(), 1.0f);
    EXPECT_NEAR(CrossingsPerSecond(*clip, 0, clip->frameCount()), 500.0f, 2.0f);
    float peak = 0.0f;
    for (const float s : clip->data())
        peak = std::max(peak, std::abs(s));
    EXPECT_NEAR(peak, 0.5f, 1e-3f);

    tone.endFrequency = 1500.0f;
    const auto glide = tone.Render("glide", 1.0f);
    // A steady glide from 500 to 1500 Hz covers 500 to 600 in its first tenth and 1400 to 1500 in
    // its last, so the means are 550 and 1450. One crossing in 4800 frames counts as 10 Hz, and
    // the tolerance allows two.
    EXPECT_NEAR(CrossingsPerSecond(*glide, 0, 4800), 550.0f, 20.0f);
    EXPECT_NEAR(CrossingsPerSecond(*glide, 43200, 48000), 1450.0f, 20.0f);

    tone.endFrequency = 0.0f;
    // A square wave has a constant magnitude, so the absolute value of one sample reads the
    // envelope directly. At 48000 Hz the attack ends at frame 24000 and the decay starts at frame
    // 36000.
    tone.waveform = Waveform::Square;
    tone.attack = 0.5f;
    tone.decay = 0.25f;
    const auto shaped = tone.Render("shaped", 1.0f);
    EXPECT_EQ(shaped->data()[0], 0.0f);
    EXPECT_NEAR(std::abs(shaped->data()[12000]), 0.25f, 1e-3f); // halfway up the attack
    EXPECT_NEAR(std::abs(shaped->data()[30000]), 0.5f, 1e-3f); // at the peak
    EXPECT_NEAR(std::abs(shaped->data()[42000]), 0.25f, 1e-3f); // halfway down the decay
    EXPECT_TRUE(log->messages.empty());
}

TEST_F(AudioClipSamplesTest, ProceduralNoiseIsTheSameForASeedAndBadLengthsGiveNoSamples)
{
    ProceduralSound noise;
    noise.waveform = Waveform::Noise;
    noise.seed = 9;
    const auto a = noise.Render("a", 0.1f);
    const auto b = noise.Render("b", 0.1f);
    // With both ends given, std::equal compares the lengths as well as the samples.
    EXPECT_TRUE(std::equal(a->data().begin(), a->data().end(), b->data().begin(), b->data().end()));
    noise.seed = 10;
    // This form does not check the second range's end; it relies on both clips being rendered for
    // the same 0.1 seconds.
    EXPECT_FALSE(std::equal(a->data().begin(), a->data().end(), noise.Render("c", 0.1f)->data().begin()));
    // Smoothing takes the edge off: neighbouring samples move less.
    auto roughness = [](const AudioClip& clip) {
        float sum = 0.0f;
        for (int i = 1; i < clip.frameCount(); ++i)
            sum += std::abs(clip.data()[i] - clip.data()[i - 1]);
        return sum;
    };
    noise.smoothing = 0.9f;
    EXPECT_LT(roughness(*noise.Render("soft", 0.1f)), roughness(*a) / 4.0f);
    EXPECT_TRUE(log->messages.empty());

    // A negative length, NaN and 31 seconds are each refused with a single message.
    for (const float length : {-1.0f, NAN, 31.0f})
    {
        log->Clear();
        EXPECT_FALSE(noise.Render("bad", length)->hasSamples()) << length;
        EXPECT_EQ(log->messages.size(), 1u) << length;
    }
}

TEST_F(AudioClipSamplesTest, SampleClipsRefuseWhatCannotPlay)
{
    EXPECT_FALSE(AudioClip::Create("three", 48000, 3, std::vector<float>(3, 0.0f))->hasSamples());
    // Three samples over two channels would leave half a frame.
    EXPECT_FALSE(AudioClip::Create("half", 48000, 2, std::vector<float>(3, 0.0f))->hasSamples());
    EXPECT_FALSE(AudioClip::Create("rate", 0, 1, std::vector<float>(3, 0.0f))->hasSamples());
    EXPECT_EQ(log->messages.size(), 3u);
    // 50 samples over 2 channels are 25 frames, and at 100 Hz those last 0.25 seconds.
    EXPECT_FLOAT_EQ(AudioClip::Create("ok", 100, 2, std::vector<float>(50, 0.0f))->length(), 0.25f);
}

}
}
