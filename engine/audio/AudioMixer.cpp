/*
 * Keeps a tree of groups and a flat list of named decibel values, and looks both up by text.
 * Groups are only appended, so the root made in the constructor stays at the front, where master()
 * reads it. A value bound to a group takes effect when AudioMixerGroup::volumeDecibels reads it
 * back; SetFloat and ClearFloat store it first and then tell the output through Report.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>
#include <utility>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/IAudioOutput.h"
#include "engine/core/Debug.h"
#include "engine/core/text/Format.h"

namespace engine
{

namespace
{

// The '/' test keeps a prefix from matching part of a name: "SFX" matches "SFX/UI", where path[3]
// is '/', but not "SFXLoud", where it is 'L'. Equal lengths are tested first, so the index is read
// only when the path is longer.
bool StartsOnBoundary(std::string_view path, std::string_view prefix)
{
    return path.starts_with(prefix) && (path.size() == prefix.size() || path[prefix.size()] == '/');
}

}

AudioMixer::AudioMixer(std::string name) : _name(std::move(name))
{
    _groups.push_back(std::make_unique<AudioMixerGroup>(*this, "Master", nullptr));
}

AudioMixerGroup& AudioMixer::AddGroup(std::string name, AudioMixerGroup* parent)
{
    AudioMixerGroup* owner = parent != nullptr ? parent : &master();
    ENGINE_ASSERT_MSG(&owner->audioMixer() == this,
                      "AudioMixer::AddGroup: the parent belongs to another mixer");
    // Each group is allocated on its own, so its address holds when the vector grows; the raw
    // pointers in _children, in child groups and in sources depend on that.
    _groups.push_back(std::make_unique<AudioMixerGroup>(*this, std::move(name), owner));
    owner->_children.push_back(_groups.back().get());
    return *_groups.back();
}

std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(std::string_view subPath) const
{
    std::vector<AudioMixerGroup*> found;
    const std::string rootPrefix = master().name() + "/";
    for (const auto& group : _groups)
    {
        const std::string path = group->path();
        // The master's own path lacks the trailing '/', so this is empty for it and only its full
        // path can match a non-empty subPath.
        const std::string_view belowRoot = std::string_view(path).starts_with(rootPrefix)
                                               ? std::string_view(path).substr(rootPrefix.size())
                                               : "";
        if (subPath.empty() || StartsOnBoundary(path, subPath) || StartsOnBoundary(belowRoot, subPath))
            found.push_back(group.get());
    }
    return found;
}

void AudioMixer::ExposeParameter(std::string name, float defaultDecibels, AudioMixerGroup* group)
{
    Parameter* existing = Find(name);
    if (!std::isfinite(defaultDecibels))
    {
        Debug::LogWarning(
            Format("AudioMixer {0}: parameter {1} cannot default to {2}, not a finite number; {3}", _name,
                   name, defaultDecibels, existing != nullptr ? "it keeps its values" : "it defaults to 0"));
        if (existing != nullptr)
        {
            existing->group = group;
            return;
        }
        defaultDecibels = 0.0f;
    }
    if (existing != nullptr)
    {
        Debug::LogWarning(Format("AudioMixer {0}: parameter {1} is already exposed", _name, name));
        // Exposing a name again overwrites its current value too, so an earlier SetFloat is lost.
        existing->defaultValue = existing->value = defaultDecibels;
        existing->group = group;
        return;
    }
    _parameters.push_back(Parameter{std::move(name), defaultDecibels, defaultDecibels, group});
}

AudioMixer::Parameter* AudioMixer::Find(std::string_view name)
{
    // as_const selects the const overload; without it this function would call itself forever.
    return const_cast<Parameter*>(std::as_const(*this).Find(name));
}

const AudioMixer::Parameter* AudioMixer::Find(std::string_view name) const
{
    for (const Parameter& p : _parameters)
    {
        if (p.name == name)
            return &p;
    }
    return nullptr;
}

void AudioMixer::Report(const Parameter& parameter) const
{
    AudioSystem::output().OnMixerParameter(*this, parameter.name, parameter.value);
}

bool AudioMixer::SetFloat(std::string_view name, float value)
{
    Parameter* p = Find(name);
    if (p == nullptr)
        return false;
    if (!std::isfinite(value))
    {
        Debug::LogWarning(
            Format("AudioMixer {0}: parameter {1} refuses {2}, not a finite number; it stays {3}", _name,
                   p->name, value, p->value));
        return false;
    }
    // Stored before the report, so an output that reads the parameter or a group's gain during the
    // call gets the new value.
    p->value = value;
    Report(*p);
    return true;
}

std::optional<float> AudioMixer::GetFloat(std::string_view name) const
{
    const Parameter* p = Find(name);
    return p != nullptr ? std::optional<float>(p->value) : std::nullopt;
}

bool AudioMixer::ClearFloat(std::string_view name)
{
    Parameter* p = Find(name);
    if (p == nullptr)
        return false;
    p->value = p->defaultValue;
    Report(*p);
    return true;
}

}
