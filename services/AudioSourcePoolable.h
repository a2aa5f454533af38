#pragma once

#include <functional>

#include "engine/async/CancellationTokenSource.h"
#include "engine/async/Task.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine
{
class AudioSource;
}

namespace snowsling
{

/// The component of each pooled one-shot sound object.
///
/// Play activates the object; every activation runs a routine on the frame loop that waits
/// one frame (so the caller may still move the sound or change its pitch and volume), starts
/// the source, and from then on checks once per frame, in the Async stage: the first time the
/// source is not playing it calls Release. Deactivating or destroying the object ends the
/// routine.
class AudioSourcePoolable final : public engine::Behaviour
{
public:
    /// The source this item plays (normally on the same object).
    void Init(engine::AudioSource& source);
    /// Stores `onComplete` (run once, by Release) and activates the object.
    void Play(std::function<void()> onComplete);
    /// Runs the stored callback (once), stops the source and deactivates the object.
    void Release();

    /// Null before Init or once the source is destroyed (also while it waits to be freed at the
    /// end of the frame, so that a dying source is never handed out to play).
    engine::AudioSource* AudioSource() const { return _audioSource.TryGetAlive(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Task<> PlayRoutine(engine::CancellationToken token);

    std::function<void()> _onComplete;
    engine::Ref<engine::AudioSource> _audioSource;
    engine::CancellationTokenSource _routine;
};

}
