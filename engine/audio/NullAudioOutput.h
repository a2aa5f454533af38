#pragma once

#include <cstddef>
#include <deque>
#include <string>

#include "engine/audio/IAudioOutput.h"

namespace engine
{

enum class AudioOutputEventType
{
    Play,
    PlayOneShot,
    Stop,
    Pause,
    UnPause,
    MixerParameter
};

/// One thing the game asked to be heard. `source` is the source's object name (the mixer's
/// name for MixerParameter); `value` is the volume (one-shot: the volume scale; mixer: dB).
struct AudioOutputEvent
{
    AudioOutputEventType type = AudioOutputEventType::Play;
    std::string source;
    std::string clip;
    float value = 0.0f;
    float pitch = 1.0f;
    /// Time::unscaledTimeAsDouble() when it was asked.
    double time = 0.0;
};

/// The default output: plays nothing and keeps the most recent events for inspection.
class NullAudioOutput final : public IAudioOutput
{
public:
    /// Older events are dropped beyond this many, so long headless runs stay small.
    static constexpr std::size_t kMaxEvents = 4096;

    void OnPlay(const AudioSource& source) override;
    void OnPlayOneShot(const AudioSource& source, const AudioClip& clip, float volumeScale) override;
    void OnStop(const AudioSource& source) override;
    void OnPause(const AudioSource& source, bool paused) override;
    void OnMixerParameter(const AudioMixer& mixer, std::string_view name, float decibels) override;

    const std::deque<AudioOutputEvent>& events() const { return _events; }
    void Clear() { _events.clear(); }

private:
    void Add(AudioOutputEvent event);

    std::deque<AudioOutputEvent> _events;
};

}
