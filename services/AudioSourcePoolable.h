#pragma once

#include <functional>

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
/// Play activates the object; from the frame after its activation (so the caller may still
/// move the sound or change its pitch and volume) its update starts the source, and from then
/// on checks once per frame: the first time the source is not playing it calls Release. The
/// check is a plain per-frame update rather than a routine on the frame loop, so that a play
/// allocates nothing beyond its completion callback once the pool is warm. Deactivating or
/// destroying the object ends it.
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
    void Update() override;

private:
    std::function<void()> _onComplete;
    engine::Ref<engine::AudioSource> _audioSource;
    int _enabledFrame = -1;
    bool _started = false;
};

}
