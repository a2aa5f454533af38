#include "services/AudioSourcePoolable.h"

#include <utility>

#include "engine/async/Async.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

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
    if (auto onComplete = std::exchange(_onComplete, nullptr))
        onComplete();
    if (engine::AudioSource* source = AudioSource())
        source->Stop();
    gameObject().SetActive(false);
}

void AudioSourcePoolable::OnEnable()
{
    _routine = engine::CancellationTokenSource();
    PlayRoutine(_routine.Token()).Forget();
}

void AudioSourcePoolable::OnDisable()
{
    _routine.Cancel();
}

// The token is cancelled in OnDisable, which also runs before the object is destroyed, so the
// routine never resumes on a component that has gone away.
engine::Task<> AudioSourcePoolable::PlayRoutine(engine::CancellationToken token)
{
    co_await engine::Async::NextFrame(token);
    if (engine::AudioSource* source = AudioSource())
        source->Play();
    while (true)
    {
        engine::AudioSource* source = AudioSource();
        if (source == nullptr || !source->isPlaying())
            break;
        co_await engine::Async::NextFrame(token);
    }
    Release();
}

}
