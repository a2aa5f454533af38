#include "engine/audio/AudioClip.h"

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

std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, float lengthSeconds)
{
    return std::make_shared<const AudioClip>(std::move(name), lengthSeconds);
}

int AudioClip::samples() const
{
    return static_cast<int>(std::lround(static_cast<double>(_length) * _frequency));
}

}
