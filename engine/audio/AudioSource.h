#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace engine
{

class AudioClip;
class AudioMixerGroup;

enum class AudioRolloffMode
{
    /// minDistance / distance beyond minDistance, held from maxDistance on.
    Logarithmic,
    /// 1 up to minDistance, falling in a straight line to 0 at maxDistance.
    Linear
};

/// Plays a clip, and one-shots over it, on the object's position. Holds the playing state
/// that a backend renders; see AudioSystem for how time advances (real time × pitch).
/// Disabling the source stops it; with playOnAwake it plays its clip when enabled.
class AudioSource : public Behaviour
{
public:
    struct OneShot
    {
        std::shared_ptr<const AudioClip> clip;
        float volumeScale = 1.0f;
        /// Time::unscaledTimeAsDouble() when it was asked for.
        double startTime = 0.0;
        /// Seconds of the clip played so far.
        float elapsed = 0.0f;
    };

    const std::shared_ptr<const AudioClip>& clip() const { return _clip; }
    /// A new clip stops the current one.
    void SetClip(std::shared_ptr<const AudioClip> clip);

    float volume() const { return _volume; }
    /// Clamped to 0..1. A value that is not a finite number (NaN, ±infinity) is refused
    /// with a warning and the volume stays as it was.
    void SetVolume(float value);
    float pitch() const { return _pitch; }
    /// Clamped to -3..3; the clip does not advance at pitch 0 or below. Not a finite
    /// number: refused with a warning, the pitch stays.
    void SetPitch(float value);
    bool loop() const { return _loop; }
    void SetLoop(bool value) { _loop = value; }
    bool mute() const { return _mute; }
    void SetMute(bool value) { _mute = value; }
    /// 0: heard the same everywhere; 1: fully attenuated by distance.
    float spatialBlend() const { return _spatialBlend; }
    void SetSpatialBlend(float value);
    float panStereo() const { return _panStereo; }
    void SetPanStereo(float value);
    float minDistance() const { return _minDistance; }
    void SetMinDistance(float value);
    float maxDistance() const { return _maxDistance; }
    void SetMaxDistance(float value);
    AudioRolloffMode rolloffMode() const { return _rolloffMode; }
    void SetRolloffMode(AudioRolloffMode mode) { _rolloffMode = mode; }
    /// 0 (most important) to 256; 128 by default.
    int priority() const { return _priority; }
    void SetPriority(int value);
    bool playOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool value) { _playOnAwake = value; }
    /// Not owned; the group's mixer must outlive the source. Null: straight to the listener.
    AudioMixerGroup* outputAudioMixerGroup() const { return _group; }
    void SetOutputAudioMixerGroup(AudioMixerGroup* group) { _group = group; }

    /// Starts the clip from time() (0 unless set), or restarts it when already playing.
    /// Nothing without a clip; a warning when the source is disabled or inactive.
    void Play();
    /// Plays `clip` once over whatever plays, at volume × volumeScale (below 0 is 0; not a
    /// finite number is 1, with a warning); ends after the clip's length.
    void PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale = 1.0f);
    /// Stops the clip and every one-shot; time goes back to 0.
    void Stop();
    void Pause();
    void UnPause();
    /// Playing the clip or a one-shot, and not paused.
    bool isPlaying() const;
    /// Seconds into the clip.
    float time() const { return _time; }
    /// Clamped to the clip's length.
    void SetTime(float seconds);
    /// One-shots still sounding, oldest first.
    const std::vector<OneShot>& oneShots() const { return _oneShots; }

    /// What a listener at `listenerPosition` hears, 0..1: volume × distance attenuation
    /// (weighted by spatialBlend) × the mixer groups' gains × AudioListener::volume; 0 muted.
    float EffectiveVolume(const Vector3& listenerPosition) const;
    /// The distance attenuation alone, 0..1, for the roll-off mode and distances.
    float DistanceAttenuation(float distance) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct AudioSystem;

    void Advance(float unscaledDeltaTime);
    void StopClip(bool report);

    std::shared_ptr<const AudioClip> _clip;
    std::vector<OneShot> _oneShots;
    AudioMixerGroup* _group = nullptr;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    float _spatialBlend = 0.0f;
    float _panStereo = 0.0f;
    float _minDistance = 1.0f;
    float _maxDistance = 500.0f;
    float _time = 0.0f;
    int _priority = 128;
    AudioRolloffMode _rolloffMode = AudioRolloffMode::Logarithmic;
    bool _loop = false;
    bool _mute = false;
    bool _playOnAwake = true;
    bool _playing = false;
    bool _paused = false;
};

}
