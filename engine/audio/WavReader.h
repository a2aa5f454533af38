#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace engine
{

class AudioClip;

/// Reads RIFF/WAVE files into clips: PCM 16-bit and IEEE float 32-bit, mono or stereo, any
/// sample rate (also written as WAVE_FORMAT_EXTENSIBLE). 16-bit samples become floats in
/// -1..1 when read, so every clip the mixer sees holds the same kind of samples.
///
/// Never fails: a file that cannot be read, is not a WAVE file, is cut short or holds another
/// format gives a clip of that name without samples (length 0), with one error naming the
/// clip and the cause.
struct WavReader
{
    static std::shared_ptr<const AudioClip> Read(std::string name, std::span<const std::uint8_t> bytes);
    static std::shared_ptr<const AudioClip> Load(std::string name, const std::filesystem::path& path);
};

}
