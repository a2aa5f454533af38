#pragma once

#include <memory>
#include <string>

namespace engine
{

/// A sound asset: a name and a length. No samples are held; a backend that plays for real
/// finds the sound by name. Shared by every source that plays it.
class AudioClip
{
public:
    /// A negative or non-finite length is logged and read as 0.
    AudioClip(std::string name, float lengthSeconds, int frequency = 44100, int channels = 2);

    static std::shared_ptr<const AudioClip> Create(std::string name, float lengthSeconds);

    const std::string& name() const { return _name; }
    /// Seconds at pitch 1.
    float length() const { return _length; }
    int frequency() const { return _frequency; }
    int channels() const { return _channels; }
    int samples() const;

private:
    std::string _name;
    float _length = 0.0f;
    int _frequency = 44100;
    int _channels = 2;
};

}
