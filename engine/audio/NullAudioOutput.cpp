/*
 * Records audio requests instead of playing them. The handlers turn a call into an
 * AudioOutputEvent holding copied names and numbers, so the log keeps no pointers to sources,
 * clips or mixers. Events then pass through Add, which stamps the time and bounds the queue.
 */
#include "engine/audio/NullAudioOutput.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"

namespace engine
{

namespace
{

AudioOutputEvent From(AudioOutputEventType type, const AudioSource& source)
{
    AudioOutputEvent event;
    event.type = type;
    event.source = source.name();
    event.clip = source.clip() != nullptr ? source.clip()->name() : std::string();
    event.value = source.volume();
    event.pitch = source.pitch();
    return event;
}

}

void NullAudioOutput::Add(AudioOutputEvent event)
{
    event.time = Time::unscaledTimeAsDouble();
    // Dropping the oldest before the push keeps the size at 4096 at most: the 4097th event evicts
    // the first.
    if (_events.size() >= kMaxEvents)
        _events.pop_front();
    _events.push_back(std::move(event));
}

void NullAudioOutput::OnPlay(const AudioSource& source)
{
    Add(From(AudioOutputEventType::Play, source));
}

void NullAudioOutput::OnPlayOneShot(const AudioSource& source, const AudioClip& clip, float volumeScale)
{
    AudioOutputEvent event = From(AudioOutputEventType::PlayOneShot, source);
    // From filled in the source's own clip and volume; a one-shot replaces both, while the pitch
    // stays the source's.
    event.clip = clip.name();
    event.value = volumeScale;
    Add(std::move(event));
}

void NullAudioOutput::OnStop(const AudioSource& source)
{
    Add(From(AudioOutputEventType::Stop, source));
}

void NullAudioOutput::OnPause(const AudioSource& source, bool paused)
{
    Add(From(paused ? AudioOutputEventType::Pause : AudioOutputEventType::UnPause, source));
}

void NullAudioOutput::OnMixerParameter(const AudioMixer& mixer, std::string_view name, float decibels)
{
    AudioOutputEvent event;
    event.type = AudioOutputEventType::MixerParameter;
    event.source = mixer.name();
    event.clip = std::string(name);
    event.value = decibels;
    Add(std::move(event));
}

}
