/*
 * Parses a WAVE image in memory into float samples. Load reads the whole file and passes it to
 * Read, which checks the header, walks the chunks until it meets the sample data, checks the
 * format and only then converts. The Bytes view does the little-endian access, and its Has must be
 * asked before a read. Failures go through Refuse, which logs the cause and returns an empty clip
 * instead of null.
 */
#include "engine/audio/WavReader.h"

#include <bit>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Debug.h"
#include "engine/core/text/Format.h"

namespace engine
{

namespace
{

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

/// Little-endian reads that refuse to run past the end.
class Bytes
{
public:
    explicit Bytes(std::span<const std::uint8_t> bytes) : _bytes(bytes) {}

    std::size_t size() const { return _bytes.size(); }
    // Compares by subtraction, after checking at, so a huge count from the file cannot wrap around
    // as at + count could. An at beyond the end gives false.
    bool Has(std::size_t at, std::size_t count) const
    {
        return at <= _bytes.size() && count <= _bytes.size() - at;
    }
    // Precondition: Has(at, 2). The low byte comes first: 0x44 0xAC reads as 0xAC44 = 44100.
    std::uint16_t U16(std::size_t at) const
    {
        return static_cast<std::uint16_t>(_bytes[at] | (_bytes[at + 1] << 8));
    }
    std::uint32_t U32(std::size_t at) const
    {
        return static_cast<std::uint32_t>(U16(at)) | (static_cast<std::uint32_t>(U16(at + 2)) << 16);
    }
    // Precondition: Has(at, 4). Compares exactly four bytes, so a tag shorter than four characters
    // needs its padding, as in "fmt ".
    bool Tag(std::size_t at, const char* tag) const { return std::memcmp(_bytes.data() + at, tag, 4) == 0; }

private:
    std::span<const std::uint8_t> _bytes;
};

struct WaveFormat
{
    std::uint16_t code = 0;
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint16_t bits = 0;
};

std::shared_ptr<const AudioClip> Refuse(std::string name, std::string_view cause)
{
    // Log before the name is moved into the clip; afterwards it would be unspecified.
    Debug::LogError(Format("AudioClip {0}: {1}; it has no samples", name, cause));
    return std::make_shared<const AudioClip>(std::move(name), 0.0f);
}

}

std::shared_ptr<const AudioClip> WavReader::Read(std::string name, std::span<const std::uint8_t> bytes)
{
    const Bytes file(bytes);
    if (!file.Has(0, 12) || !file.Tag(0, "RIFF") || !file.Tag(8, "WAVE"))
        return Refuse(std::move(name), "not a RIFF/WAVE file");
    std::optional<WaveFormat> format;
    std::size_t dataAt = 0;
    std::size_t dataSize = 0;
    bool hasData = false;
    // Chunks follow one another, each padded to an even size; unknown ones (LIST, fact...) are skipped.
    for (std::size_t at = 12; file.Has(at, 8);)
    {
        const std::size_t size = file.U32(at + 4);
        const std::size_t body = at + 8;
        if (file.Tag(at, "fmt "))
        {
            // Both tests are needed: the declared size may be too small, or the file may end
            // before it.
            if (size < 16 || !file.Has(body, 16))
                return Refuse(std::move(name), "the format chunk is cut short");
            // Bytes 8 to 13 of the body, the byte rate and block align, are skipped; the frame
            // size is worked out below from width and channels.
            format = WaveFormat{file.U16(body), file.U16(body + 2), file.U32(body + 4), file.U16(body + 14)};
            if (format->code == kFormatExtensible)
            {
                // The sub-format GUID starts with the plain format code.
                if (size < 40 || !file.Has(body, 40))
                    return Refuse(std::move(name), "the extensible format chunk is cut short");
                format->code = file.U16(body + 24);
            }
        }
        else if (file.Tag(at, "data"))
        {
            dataAt = body;
            // A writer that stopped early may claim more than it wrote: read what is there.
            dataSize = file.Has(body, size) ? size : file.size() - body;
            hasData = true;
            // The walk ends at the first data chunk, so the format chunk has to come before it.
            break;
        }
        if (!file.Has(body, size))
            break;
        // The padding byte is not part of the stated size: a 5-byte chunk at 12 has its body at 20
        // and the next chunk at 26.
        at = body + size + (size & 1u);
    }
    if (!format)
        return Refuse(std::move(name), "the file has no format chunk");
    if (!hasData)
        return Refuse(std::move(name), "the file has no data chunk");
    const bool pcm16 = format->code == kFormatPcm && format->bits == 16;
    const bool float32 = format->code == kFormatFloat && format->bits == 32;
    if (!pcm16 && !float32)
        return Refuse(std::move(name), Format("format {0} with {1}-bit samples is not supported "
                                              "(PCM 16-bit and float 32-bit are)",
                                              format->code, format->bits));
    if (format->channels != 1 && format->channels != 2)
        return Refuse(std::move(name),
                      Format("{0} channels are not supported (mono and stereo are)", format->channels));
    if (format->rate == 0)
        return Refuse(std::move(name), "the sample rate is 0");

    const std::size_t width = pcm16 ? 2 : 4;
    const std::size_t frame = width * format->channels;
    // The division drops an incomplete last frame: 10 bytes of 16-bit stereo make 2 frames of 4
    // bytes, so 4 samples, and 2 bytes are ignored.
    std::vector<float> samples((dataSize / frame) * format->channels);
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        const std::size_t at = dataAt + i * width;
        // The int16 cast restores the sign: 0x8000 becomes -32768 and so -1.0, while 32767 gives
        // just under 1. Float samples are taken bit for bit, without clamping.
        if (pcm16)
            samples[i] = static_cast<float>(static_cast<std::int16_t>(file.U16(at))) / 32768.0f;
        else
            samples[i] = std::bit_cast<float>(file.U32(at));
    }
    return std::make_shared<const AudioClip>(std::move(name), static_cast<int>(format->rate),
                                             format->channels, std::move(samples));
}

std::shared_ptr<const AudioClip> WavReader::Load(std::string name, const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Refuse(std::move(name), Format("cannot open {0}", path.string()));
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    return Read(std::move(name), bytes);
}

}
