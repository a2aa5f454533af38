/*
 * Works out a group's path and gain by climbing the parent pointers to the root. Volumes are read
 * from the mixer's parameters on each call, so nothing cached can go stale.
 */
#include "engine/audio/AudioMixerGroup.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/Decibels.h"

namespace engine
{

AudioMixerGroup::AudioMixerGroup(AudioMixer& mixer, std::string name, AudioMixerGroup* parent)
    : _mixer(&mixer), _name(std::move(name)), _parent(parent)
{
}

std::string AudioMixerGroup::path() const
{
    return _parent != nullptr ? _parent->path() + "/" + _name : _name;
}

float AudioMixerGroup::volumeDecibels() const
{
    for (const AudioMixer::Parameter& p : _mixer->_parameters)
    {
        // The first parameter bound to the group wins.
        if (p.group == this)
            return p.value;
    }
    return 0.0f;
}

float AudioMixerGroup::EffectiveGain() const
{
    // -20 dB under a parent at -20 dB gives 0.1 × 0.1 = 0.01.
    float gain = DecibelToLinear(volumeDecibels());
    return _parent != nullptr ? gain * _parent->EffectiveGain() : gain;
}

}
