#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioMixerGroup.h"

namespace engine
{

/// A mixer asset: a tree of groups under "Master" and named exposed parameters in dB.
/// Setting a parameter is reported to the audio output.
class AudioMixer
{
public:
    explicit AudioMixer(std::string name);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    const std::string& name() const { return _name; }
    AudioMixerGroup& master() const { return *_groups.front(); }
    /// Adds a group under `parent` (the master group when null).
    AudioMixerGroup& AddGroup(std::string name, AudioMixerGroup* parent = nullptr);

    /// Groups whose path ("Master/SFX/UI") or path below the master ("SFX/UI") starts with
    /// `subPath` on a name boundary: "SFX" finds SFX and SFX/UI; "Master" or "" finds all.
    std::vector<AudioMixerGroup*> FindMatchingGroups(std::string_view subPath) const;

    /// Declares a parameter with its default value; when `group` is given it is that group's volume.
    /// A default that is not a finite number is refused with a warning: a new parameter
    /// defaults to 0, an exposed one keeps its values (its group is still rebound).
    void ExposeParameter(std::string name, float defaultDecibels = 0.0f, AudioMixerGroup* group = nullptr);
    /// False (and nothing changes) for a parameter that is not exposed, and, with a warning,
    /// for a value that is not a finite number (NaN, ±infinity): the parameter keeps its value.
    bool SetFloat(std::string_view name, float value);
    /// Empty for a parameter that is not exposed.
    std::optional<float> GetFloat(std::string_view name) const;
    /// Back to the default value. False for a parameter that is not exposed.
    bool ClearFloat(std::string_view name);

private:
    friend class AudioMixerGroup;

    struct Parameter
    {
        std::string name;
        float defaultValue = 0.0f;
        float value = 0.0f;
        const AudioMixerGroup* group = nullptr;
    };

    Parameter* Find(std::string_view name);
    const Parameter* Find(std::string_view name) const;
    void Report(const Parameter& parameter) const;

    std::string _name;
    std::vector<std::unique_ptr<AudioMixerGroup>> _groups;
    std::vector<Parameter> _parameters;
};

}
