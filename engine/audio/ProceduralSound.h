#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine
{

class AudioClip;

enum class Waveform
{
    Sine,
    Square,
    Triangle,
    Sawtooth,
    /// White noise from a fixed seed, so the same description always sounds the same.
    Noise
};

/// A short sound described by a few numbers instead of a file: one waveform whose pitch may
/// glide from `frequency` to `endFrequency`, shaped by a linear attack and decay, rendered
/// into a mono clip. Enough for clicks, pings, whooshes and soft loops.
struct ProceduralSound
{
    Waveform waveform = Waveform::Sine;
    /// Hz at the start; ignored by noise.
    float frequency = 440.0f;
    /// Hz at the end; 0 (or below) keeps `frequency` throughout.
    float endFrequency = 0.0f;
    /// Peak level, 0..1.
    float volume = 1.0f;
    /// Seconds to rise from silence to the peak at the start.
    float attack = 0.0f;
    /// Seconds to fall from the peak to silence at the end. With no attack and no decay the
    /// sound keeps its level to the end, so a whole number of cycles loops without a click.
    float decay = 0.0f;
    /// Noise only: 0 is white; towards 1 a one-pole low-pass softens it to a rush.
    float smoothing = 0.0f;
    std::uint32_t seed = 1;
    int sampleRate = 48000;

    /// A mono clip of `lengthSeconds`. Values out of range are held to it (volume and
    /// smoothing 0..1, times and frequencies 0 and up, the sample rate 8000..192000); a
    /// length that is not a duration is logged and gives an empty clip.
    std::shared_ptr<const AudioClip> Render(std::string name, float lengthSeconds) const;
};

}
