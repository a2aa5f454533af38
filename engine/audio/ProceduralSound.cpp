/*
 * Synthesises a mono clip sample by sample from a handful of numbers. Render limits its inputs
 * first, then runs one loop in which an oscillator phase or a noise generator yields a raw value,
 * scaled by the level and an attack/decay envelope. Phase, noise and filter state are locals, so
 * one call leaves nothing behind for the next.
 */
#include "engine/audio/ProceduralSound.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Debug.h"
#include "engine/core/text/Format.h"

namespace engine
{

namespace
{

// Long enough for any effect; a description asking for more is a typo, not a wish.
constexpr float kLongestSeconds = 30.0f;

// NaN and both infinities give low, not the nearer bound, so an infinite volume means silence.
// Needs low <= high, as std::clamp does.
float Held(float value, float low, float high)
{
    return std::isfinite(value) ? std::clamp(value, low, high) : low;
}

/// One cycle of the waveform at phase 0..1.
float Shape(Waveform waveform, float phase)
{
    switch (waveform)
    {
    case Waveform::Sine:
        return std::sin(2.0f * std::numbers::pi_v<float> * phase);
    case Waveform::Square:
        return phase < 0.5f ? 1.0f : -1.0f;
    case Waveform::Triangle:
        return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
    case Waveform::Sawtooth:
        return 2.0f * phase - 1.0f;
    case Waveform::Noise:
        break;
    }
    return 0.0f;
}

}

std::shared_ptr<const AudioClip> ProceduralSound::Render(std::string name, float lengthSeconds) const
{
    if (!std::isfinite(lengthSeconds) || lengthSeconds < 0.0f || lengthSeconds > kLongestSeconds)
    {
        Debug::LogError(Format("AudioClip {0}: length {1} is not a duration of 0..{2} s; it has no samples",
                               name, lengthSeconds, kLongestSeconds));
        return std::make_shared<const AudioClip>(std::move(name), 0.0f);
    }
    const int rate = std::clamp(sampleRate, 8000, 192000);
    const float nyquist = 0.5f * static_cast<float>(rate);
    const float start = Held(frequency, 0.0f, nyquist);
    const float end = endFrequency > 0.0f ? Held(endFrequency, 0.0f, nyquist) : start;
    const float level = Held(volume, 0.0f, 1.0f);
    const float rise = Held(attack, 0.0f, lengthSeconds);
    const float fall = Held(decay, 0.0f, lengthSeconds);
    // Smoothing stops at 0.99 so that keep stays near 0.01 or above; with keep at 0 the filter
    // would never leave its initial 0.
    const float keep = 1.0f - Held(smoothing, 0.0f, 0.99f);
    const auto frames = static_cast<std::size_t>(std::lround(static_cast<double>(lengthSeconds) * rate));

    std::vector<float> samples(frames);
    double phase = 0.0;
    // A xorshift state of 0 stays 0 forever, so seed 0 is replaced by 1.
    std::uint32_t noise = seed != 0 ? seed : 1;
    float filtered = 0.0f;
    for (std::size_t i = 0; i < frames; ++i)
    {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        const float progress = frames > 1 ? static_cast<float>(i) / static_cast<float>(frames - 1) : 0.0f;
        float value = 0.0f;
        if (waveform == Waveform::Noise)
        {
            // xorshift32: cheap, and the same on every platform.
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            const float white = static_cast<float>(noise) / 2147483648.0f - 1.0f;
            filtered += keep * (white - filtered);
            value = filtered;
        }
        else
        {
            value = Shape(waveform, static_cast<float>(phase));
            // Summing a step per frame keeps the wave continuous while the pitch glides. Halfway
            // from 400 to 800 Hz at rate 48000 the step is 600 / 48000 = 0.0125 cycles.
            phase += (start + (end - start) * progress) / rate;
            phase -= std::floor(phase);
        }
        float envelope = 1.0f;
        if (rise > 0.0f && t < rise)
            envelope = t / rise;
        const float left = lengthSeconds - t;
        // Where attack and decay overlap, the lower ramp wins: with both 0.2 s in a 0.2 s sound, t
        // = 0.15 gives min(0.75, 0.25) = 0.25.
        if (fall > 0.0f && left < fall)
            envelope = std::min(envelope, left / fall);
        samples[i] = value * level * envelope;
    }
    return std::make_shared<const AudioClip>(std::move(name), rate, 1, std::move(samples));
}

}
