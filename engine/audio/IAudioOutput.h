#pragma once

#include <string_view>

namespace engine
{

class AudioClip;
class AudioMixer;
class AudioSource;

/// Where the audio layer sends what is to be heard. Every call comes from the game thread:
/// from the source's own Play/Stop/Pause call, or from the audio advance at the start of the
/// frame's Input stage (a sound reaching its end, OnFrame). A backend that plays for real
/// reads each playing source's state (clip, time, EffectiveVolume, position) in OnFrame.
class IAudioOutput
{
public:
    virtual ~IAudioOutput() = default;

    /// The source starts its clip at source.time().
    virtual void OnPlay(const AudioSource& source) = 0;
    virtual void OnPlayOneShot(const AudioSource& source, const AudioClip& clip, float volumeScale) = 0;
    /// The source stopped: Stop, disabled, or a one-shot clip reaching its end.
    virtual void OnStop(const AudioSource& source) = 0;
    virtual void OnPause(const AudioSource& source, bool paused) = 0;
    virtual void OnMixerParameter(const AudioMixer& mixer, std::string_view name, float decibels) = 0;
    /// After every source advanced this frame.
    virtual void OnFrame() {}
};

}
