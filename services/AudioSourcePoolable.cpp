/*
 * Turns activation of the object into delayed playback: Play activates it, OnEnable notes the
 * frame, and Update starts the source in a later frame. Once the source no longer plays, Update
 * ends the cycle through Release.
 */
#include "services/AudioSourcePoolable.h"

#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace snowsling
{

void AudioSourcePoolable::Init(engine::AudioSource& source)
{
    _audioSource = &source;
}

void AudioSourcePoolable::Play(std::function<void()> onComplete)
{
    _onComplete = std::move(onComplete);
    gameObject().SetActive(true);
}

void AudioSourcePoolable::Release()
{
    // The callback is moved out of the field before it runs, so a Release from inside it finds
    // none and cannot run it twice.
    if (auto onComplete = std::exchange(_onComplete, nullptr))
        onComplete();
    if (engine::AudioSource* source = AudioSource())
        source->Stop();
    gameObject().SetActive(false);
}

void AudioSourcePoolable::OnEnable()
{
    _enabledFrame = engine::Time::frameCount();
    _started = false;
}

void AudioSourcePoolable::Update()
{
    if (!_started)
    {
        // Not in the frame of the activation, whichever stage of it that was.
        if (engine::Time::frameCount() == _enabledFrame)
            return;
        _started = true;
        if (engine::AudioSource* source = AudioSource())
            source->Play();
    }
    engine::AudioSource* source = AudioSource();
    if (source == nullptr || !source->isPlaying())
        Release();
}

}
