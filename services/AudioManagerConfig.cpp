/*
 * Builds an audio mixer from JSON, ties four buses to its groups, and converts between linear
 * volumes and the mixer's decibels. Reading follows a fixed order: groups, then the parameters
 * bound to them, then the buses, which look their groups up in the finished mixer. Each bus caches
 * its linear volume: a read with nothing cached fetches it from the mixer, and the setter with a
 * duration updates cache and mixer together, at once or through a tween. Values that are not
 * finite are refused with a warning.
 */
#include "services/AudioManagerConfig.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "engine/assets/JsonReader.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Debug.h"
#include "engine/core/text/Format.h"
#include "engine/math/Mathf.h"
#include "engine/tween/Tween.h"

namespace snowsling
{

namespace
{

// The parent is a group path as FindGroup accepts it; left empty, the group goes below Master.
struct GroupEntry
{
    std::string name;
    std::string parent;
};

// The group may stay empty, which exposes the parameter without binding it to one.
struct ParameterEntry
{
    std::string name;
    std::string group;
    float decibels = 0.0f;
};

// Holds the whole mixer description as text and numbers, so that names are resolved only once
// everything has been read.
struct MixerEntry
{
    std::string name = "GameMixer";
    std::vector<GroupEntry> groups;
    std::vector<ParameterEntry> parameters;
};

void ReadAsset(const engine::JsonReader& reader, GroupEntry& entry)
{
    reader.Read("name", entry.name);
    reader.Read("parent", entry.parent);
}

void ReadAsset(const engine::JsonReader& reader, ParameterEntry& entry)
{
    reader.Read("name", entry.name);
    reader.Read("group", entry.group);
    reader.Read("decibels", entry.decibels);
}

void ReadAsset(const engine::JsonReader& reader, MixerEntry& entry)
{
    reader.Read("name", entry.name);
    reader.Read("groups", entry.groups);
    reader.Read("parameters", entry.parameters);
}

/// The group whose path is `name` ("Master/SFX/UI") or whose path below Master is ("SFX/UI").
engine::AudioMixerGroup* FindGroup(const engine::AudioMixer& mixer, std::string_view name)
{
    const std::string belowMaster = mixer.master().name() + "/" + std::string(name);
    // The search can return several candidates, so the full path decides: for "SFX" the group
    // "Master/SFX" is taken and "Master/SFX/UI" is not.
    for (engine::AudioMixerGroup* group : mixer.FindMatchingGroups(name))
    {
        const std::string path = group->path();
        if (path == name || path == belowMaster)
            return group;
    }
    return nullptr;
}

std::unique_ptr<engine::AudioMixer> BuildMixer(const engine::JsonReader& reader, const MixerEntry& entry)
{
    auto mixer = std::make_unique<engine::AudioMixer>(entry.name);
    // Groups are added in the written order and a parent is looked up among those already added,
    // so a parent must be listed before its children.
    for (const GroupEntry& group : entry.groups)
    {
        engine::AudioMixerGroup* parent = nullptr;
        if (!group.parent.empty() && (parent = FindGroup(*mixer, group.parent)) == nullptr)
            reader.Warn(engine::Format("mixer group {0} names the unknown parent {1}; it goes below Master",
                                       engine::Quoted(group.name), engine::Quoted(group.parent)));
        mixer->AddGroup(group.name, parent);
    }
    // Runs after all groups exist, so a parameter may name any of them.
    for (const ParameterEntry& parameter : entry.parameters)
    {
        engine::AudioMixerGroup* group = nullptr;
        if (!parameter.group.empty() && (group = FindGroup(*mixer, parameter.group)) == nullptr)
            reader.Warn(engine::Format("parameter {0} names the unknown group {1}; it is bound to none",
                                       engine::Quoted(parameter.name), engine::Quoted(parameter.group)));
        mixer->ExposeParameter(parameter.name, parameter.decibels, group);
    }
    return mixer;
}

// A bus that is missing or is not an object keeps its present values. The volume key is read
// before the group, so it applies even when no group is given or found.
void ReadBus(const engine::JsonReader& reader, std::string_view key, const engine::AudioMixer* mixer,
             MixerGroup& bus)
{
    const auto member = reader.json().find(key);
    if (member == reader.json().end() || !member->is_object())
        return;
    const engine::JsonReader at = reader.Member(*member, key);
    at.Read("VolumeKey", bus.VolumeKey);
    std::string groupName;
    if (!at.Read("Group", groupName))
        return;
    // A name that cannot be resolved clears the group, also when there is no mixer at all; the bus
    // then has no mixer to act on.
    bus.Group = mixer != nullptr ? FindGroup(*mixer, groupName) : nullptr;
    if (bus.Group == nullptr)
        at.Warn(engine::Format("the mixer has no group {0}", engine::Quoted(groupName)));
}

}

// Finds the mixer through the bus's group and returns it only if it exposes VolumeKey, so callers
// can read or write that parameter without a further check.
engine::AudioMixer* MixerGroup::MixerWithKey()
{
    engine::AudioMixer* mixer = Group != nullptr ? &Group->audioMixer() : nullptr;
    if (mixer != nullptr && mixer->GetFloat(VolumeKey).has_value())
        return mixer;
    // Warns once per bus, since a ramp comes through here on each step and would otherwise repeat
    // the message.
    if (!_missingReported)
    {
        _missingReported = true;
        engine::Debug::LogWarning("[AudioManager] Mixer has no exposed parameter " + VolumeKey);
    }
    return nullptr;
}

float MixerGroup::Volume()
{
    // -1 marks a cache that has not been filled. The conversion below gives 1 for 0 dB and
    // 10^(-20/20) = 0.1 for -20 dB.
    if (_volume != -1.0f)
        return _volume;
    engine::AudioMixer* mixer = MixerWithKey();
    // The mixer holds finite values only; one above about 770 dB would still overflow the
    // linear form, and the cache holds no infinity: such a read is the largest float.
    _volume = mixer != nullptr ? std::min(std::pow(10.0f, *mixer->GetFloat(VolumeKey) / 20.0f),
                                          std::numeric_limits<float>::max())
                               : 0.0f;
    return _volume;
}

// Returns true when the caller must stop, after logging which quantity was bad.
bool MixerGroup::Refuses(float value, std::string_view what) const
{
    if (std::isfinite(value))
        return false;
    engine::Debug::LogWarning(
        engine::Format("[AudioManager] {0}: {1} {2} is not a finite number; the bus keeps its volume",
                       VolumeKey, what, value));
    return true;
}

void MixerGroup::SetVolume(float volume)
{
    // Changes the cached value alone, without clamping; the mixer is reached through the overload
    // with a duration.
    if (!Refuses(volume))
        _volume = volume;
}

void MixerGroup::SetVolume(float volume, float duration, float delay)
{
    if (Refuses(volume))
        return;
    if (duration <= 0.0f)
    {
        // A ramp still running would overwrite the new volume on its next step. The delay plays no
        // part in an immediate change.
        _volumeTween.Kill();
        ApplyVolume(volume);
        return;
    }
    // The tween facility's progress over an infinite duration is not a number: a ramp
    // that cannot land is refused like a volume that cannot be set.
    if (Refuses(duration, "ramp duration") || Refuses(delay, "ramp delay"))
        return;
    // Stopped only after the new ramp has passed its checks, so a refused request leaves the
    // running one alone.
    _volumeTween.Kill();
    // The tween may outlive the bus, so its functions hold a weak handle instead of `this`. Once
    // the bus is gone, reads give 0 and writes do nothing.
    std::weak_ptr<MixerGroup*> self = _self;
    _volumeTween = engine::Tween::To<float>(
                       [self] {
                           const auto bus = self.lock();
                           return bus ? (*bus)->Volume() : 0.0f;
                       },
                       [self](float v) {
                           if (const auto bus = self.lock())
                               (*bus)->ApplyVolume(v);
                       },
                       volume, duration)
                       .SetDelay(delay);
}

// A bus whose parameter is missing keeps its cache as well, so that it keeps reading 0: a
// setting then changes nothing at all, the getter included.
void MixerGroup::ApplyVolume(float volume)
{
    engine::AudioMixer* mixer = MixerWithKey();
    // A ramp step between finite values is finite unless an ease overshoots a huge start.
    if (mixer == nullptr || Refuses(volume))
        return;
    // The cache keeps a true 0 for silence, although the mixer gets a small positive floor
    // instead.
    _volume = engine::Mathf::Clamp01(volume);
    // The floor keeps log10 away from 0, where it is minus infinity: 0.0001 gives -80 dB, 0.5
    // about -6 dB and 1 gives 0 dB.
    mixer->SetFloat(VolumeKey, 20.0f * std::log10(engine::Mathf::Clamp(_volume, 0.0001f, 1.0f)));
}

AudioManagerConfig::AudioManagerConfig() = default;

// Deleting the owned mixer needs the complete AudioMixer type, which is included here.
AudioManagerConfig::~AudioManagerConfig() = default;

MixerGroup& AudioManagerConfig::GetGroup(std::string_view name)
{
    for (MixerGroup* bus : {&MusicMixer, &AmbientMixer, &MasterMixer})
    {
        // Compares the group's own name, not its path, and skips buses without a group. SFXMixer
        // needs no test, as it is also the answer for unknown names.
        if (bus->Group != nullptr && bus->Group->name() == name)
            return *bus;
    }
    return SFXMixer;
}

void AudioManagerConfig::SetMixer(std::unique_ptr<engine::AudioMixer> mixer)
{
    // Takes ownership and frees the mixer held before; the buses' Group pointers are left to the
    // caller.
    _mixer = std::move(mixer);
}

void ReadAsset(const engine::JsonReader& reader, AudioManagerConfig& config)
{
    MixerEntry mixer;
    // Must come before the buses, which store pointers to groups inside this mixer.
    if (reader.Read("mixer", mixer))
        config._mixer = BuildMixer(reader, mixer);
    ReadBus(reader, "MasterMixer", config._mixer.get(), config.MasterMixer);
    ReadBus(reader, "MusicMixer", config._mixer.get(), config.MusicMixer);
    ReadBus(reader, "SFXMixer", config._mixer.get(), config.SFXMixer);
    ReadBus(reader, "AmbientMixer", config._mixer.get(), config.AmbientMixer);
}

}
