#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine
{

class AudioMixer;

/// A bus of an AudioMixer. The mixer owns its groups; sources point at them, so a mixer
/// must outlive the sources routed through it (mixers are assets kept for the process).
class AudioMixerGroup
{
public:
    AudioMixerGroup(AudioMixer& mixer, std::string name, AudioMixerGroup* parent);

    const std::string& name() const { return _name; }
    AudioMixer& audioMixer() const { return *_mixer; }
    AudioMixerGroup* parent() const { return _parent; }
    const std::vector<AudioMixerGroup*>& children() const { return _children; }
    /// Names from the root down, joined by '/': "Master/SFX/UI".
    std::string path() const;

    /// The group's own volume in dB: its exposed volume parameter if one is bound to it, else 0.
    float volumeDecibels() const;
    /// The linear gain of this group and every group above it.
    float EffectiveGain() const;

private:
    friend class AudioMixer;

    AudioMixer* _mixer;
    std::string _name;
    AudioMixerGroup* _parent;
    std::vector<AudioMixerGroup*> _children;
};

}
