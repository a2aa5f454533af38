#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine
{

/// A sound asset: a name, a length and, when it has them, its PCM samples. Shared by every
/// source that plays it; immutable once made, so the audio thread may read the samples while
/// the game thread holds the clip.
class AudioClip
{
public:
    /// A clip without samples. A negative or non-finite length is logged and read as 0.
    AudioClip(std::string name, float lengthSeconds, int frequency = 44100, int channels = 2);
    /// A clip of `samples`, interleaved when stereo, at `frequency` frames per second; its
    /// length is the frame count / frequency. Channels other than 1 or 2, a frequency below 1,
    /// a sample count that is not a whole number of frames or a sample that is not a finite
    /// number is logged and gives a clip without samples (length 0).
    AudioClip(std::string name, int frequency, int channels, std::vector<float> samples);

    static std::shared_ptr<const AudioClip> Create(std::string name, float lengthSeconds);
    static std::shared_ptr<const AudioClip> Create(std::string name, int frequency, int channels,
                                                   std::vector<float> samples);

    const std::string& name() const { return _name; }
    /// Seconds at pitch 1.
    float length() const { return _length; }
    int frequency() const { return _frequency; }
    int channels() const { return _channels; }
    /// Frames (one sample per channel) in the length.
    int samples() const;

    bool hasSamples() const { return !_data.empty(); }
    /// The samples, -1..1, interleaved by channel; empty for a clip without samples.
    std::span<const float> data() const { return _data; }
    /// Frames actually held (0 without samples).
    int frameCount() const { return _channels > 0 ? static_cast<int>(_data.size()) / _channels : 0; }

private:
    std::string _name;
    float _length = 0.0f;
    int _frequency = 44100;
    int _channels = 2;
    std::vector<float> _data;
};

}
