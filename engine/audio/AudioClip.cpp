/*
 * Builds immutable clips either from a bare length or from PCM samples whose frame count gives the
 * length. Bad input does not throw: it is logged and leaves a clip of length 0.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/text/Format.h"

namespace engine
{

AudioClip::AudioClip(std::string name, float lengthSeconds, int frequency, int channels)
    : _name(std::move(name)), _length(lengthSeconds), _frequency(frequency), _channels(channels)
{
    if (!std::isfinite(_length) || _length < 0.0f)
    {
        Debug::LogError(
            Format("AudioClip {0}: length {1} is not a duration; read as 0", _name, lengthSeconds));
        _length = 0.0f;
    }
}

AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<float> samples)
    : _name(std::move(name)), _frequency(std::max(frequency, 1)), _channels(channels)
{
    // The channel test must come first: it guarantees a divisor of 1 or 2 for the remainder below.
    // The frequency test reads the argument, since _frequency has already been raised to at least
    // 1.
    const char* fault = nullptr;
    if (channels != 1 && channels != 2)
        fault = "only mono and stereo clips play";
    else if (frequency < 1)
        fault = "the sample rate is below 1";
    else if (samples.size() % static_cast<std::size_t>(channels) != 0)
        fault = "the samples are not a whole number of frames";
    else if (!std::all_of(samples.begin(), samples.end(), [](float s) { return std::isfinite(s); }))
        fault = "a sample is not a finite number";
    if (fault != nullptr)
    {
        Debug::LogError(Format("AudioClip {0}: {1}; it has no samples", _name, fault));
        _channels = std::clamp(channels, 1, 2);
        return;
    }
    _data = std::move(samples);
    // Needs _data and _channels in place, as frameCount() reads both: 88200 stereo samples at
    // 44100 are 44100 frames, so 1 second.
    _length = static_cast<float>(static_cast<double>(frameCount()) / _frequency);
}

std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, float lengthSeconds)
{
    return std::make_shared<const AudioClip>(std::move(name), lengthSeconds);
}

std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, int frequency, int channels,
                                                   std::vector<float> samples)
{
    return std::make_shared<const AudioClip>(std::move(name), frequency, channels, std::move(samples));
}

int AudioClip::samples() const
{
    // Rounds because a float length can fall just short: 0.7f at 44100 gives about 30869.9995,
    // which truncation would turn into 30869 instead of 30870.
    return static_cast<int>(std::lround(static_cast<double>(_length) * _frequency));
}

}
