/*
 * Holds the playing state of one clip and its one-shots, and tells the current output when that
 * state changes. Enabling registers the source with AudioSystem, whose Advance then moves its time
 * each frame and detects the ends; disabling unregisters it and stops everything. The clip and the
 * one-shots share one pause flag and one pitch, and a natural end is reported only once both are
 * silent.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/IAudioOutput.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/text/Format.h"
#include "engine/math/Mathf.h"

namespace engine
{

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip)
{
    if (clip == _clip)
        return;
    // Stops before the swap, so the output still sees the old clip during OnStop. One-shots are
    // cut as well, and time returns to 0 for the new clip.
    StopClip(true);
    _clip = std::move(clip);
}

void AudioSource::SetVolume(float value)
{
    if (!std::isfinite(value))
    {
        Debug::LogWarning(Format("AudioSource {0}: volume {1} is not a finite number; it stays {2}", name(),
                                 value, _volume));
        return;
    }
    _volume = Mathf::Clamp01(value);
}

void AudioSource::SetPitch(float value)
{
    if (!std::isfinite(value))
    {
        Debug::LogWarning(
            Format("AudioSource {0}: pitch {1} is not a finite number; it stays {2}", name(), value, _pitch));
        return;
    }
    _pitch = Mathf::Clamp(value, -3.0f, 3.0f);
}

void AudioSource::SetSpatialBlend(float value)
{
    _spatialBlend = Mathf::Clamp01(value);
}

void AudioSource::SetPanStereo(float value)
{
    _panStereo = Mathf::Clamp(value, -1.0f, 1.0f);
}

void AudioSource::SetMinDistance(float value)
{
    _minDistance = std::max(value, 0.0f);
}

void AudioSource::SetMaxDistance(float value)
{
    _maxDistance = std::max(value, 0.0f);
}

void AudioSource::SetPriority(int value)
{
    _priority = std::clamp(value, 0, 256);
}

void AudioSource::Play()
{
    if (!isActiveAndEnabled())
    {
        Debug::LogWarning(Format("AudioSource {0}: cannot play while disabled", name()));
        return;
    }
    if (_clip == nullptr)
        return;
    // _playing stays set during a pause, so Play on a paused clip restarts it from 0. When the
    // clip is not playing, _time is kept, which lets SetTime choose the starting point.
    if (_playing)
        _time = 0.0f;
    _playing = true;
    _paused = false;
    AudioSystem::output().OnPlay(*this);
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale)
{
    if (clip == nullptr)
    {
        Debug::LogWarning(Format("AudioSource {0}: PlayOneShot without a clip", name()));
        return;
    }
    if (!isActiveAndEnabled())
    {
        Debug::LogWarning(Format("AudioSource {0}: cannot play while disabled", name()));
        return;
    }
    if (!std::isfinite(volumeScale))
    {
        Debug::LogWarning(
            Format("AudioSource {0}: one-shot volume scale {1} is not a finite number; it plays at 1", name(),
                   volumeScale));
        volumeScale = 1.0f;
    }
    // Added before the output is called, so oneShots() already contains it; the call passes the
    // clamped scale.
    _oneShots.push_back(OneShot{clip, std::max(volumeScale, 0.0f), Time::unscaledTimeAsDouble(), 0.0f});
    AudioSystem::output().OnPlayOneShot(*this, *clip, _oneShots.back().volumeScale);
}

void AudioSource::StopClip(bool report)
{
    // Taken before the state is cleared; a source that was already silent sends no OnStop.
    const bool wasSounding = _playing || !_oneShots.empty();
    _playing = false;
    _paused = false;
    _time = 0.0f;
    _oneShots.clear();
    if (report && wasSounding)
        AudioSystem::output().OnStop(*this);
}

void AudioSource::Stop()
{
    StopClip(true);
}

void AudioSource::Pause()
{
    if (_paused || (!_playing && _oneShots.empty()))
        return;
    _paused = true;
    AudioSystem::output().OnPause(*this, true);
}

void AudioSource::UnPause()
{
    if (!_paused)
        return;
    _paused = false;
    AudioSystem::output().OnPause(*this, false);
}

bool AudioSource::isPlaying() const
{
    return !_paused && (_playing || !_oneShots.empty());
}

void AudioSource::SetTime(float seconds)
{
    // Without a clip the length is 0, so any requested time becomes 0.
    const float length = _clip != nullptr ? _clip->length() : 0.0f;
    _time = Mathf::Clamp(std::isfinite(seconds) ? seconds : 0.0f, 0.0f, length);
}

void AudioSource::Advance(float unscaledDeltaTime)
{
    if (_paused)
        return;
    // A 0.02 s frame at pitch 1.5 moves 0.03 s; a negative pitch gives a step of 0, so the sound
    // holds its place instead of running backwards.
    const float step = unscaledDeltaTime * std::max(_pitch, 0.0f);
    const bool hadOneShots = !_oneShots.empty();
    for (OneShot& shot : _oneShots)
        shot.elapsed += step;
    std::erase_if(_oneShots, [](const OneShot& shot) { return shot.elapsed >= shot.clip->length(); });
    // hadOneShots limits this to the frame in which the last one-shot ends; without it an idle
    // source would report OnStop every frame.
    bool ended = hadOneShots && _oneShots.empty() && !_playing;
    if (_playing)
    {
        const float length = _clip->length();
        _time += step;
        if (_time >= length)
        {
            // A zero-length clip ends even when looping, since fmod by 0 would turn _time into
            // NaN.
            if (_loop && length > 0.0f)
            {
                // Keeps the overshoot so loops stay in time: 2.03 s into a 2 s clip becomes 0.03
                // s.
                _time = std::fmod(_time, length);
            }
            else
            {
                _playing = false;
                _time = 0.0f;
                // If one-shots outlast the clip, the report waits for the frame in which the last
                // of them ends.
                ended = _oneShots.empty();
            }
        }
    }
    if (ended)
        AudioSystem::output().OnStop(*this);
}

float AudioSource::DistanceAttenuation(float distance) const
{
    if (distance <= _minDistance)
        return 1.0f;
    switch (_rolloffMode)
    {
    case AudioRolloffMode::Linear:
        if (distance >= _maxDistance)
            return 0.0f;
        // The earlier returns leave only distances strictly between the two limits, so the divisor
        // is positive. With limits 1 and 5, distance 2 gives 3 / 4 = 0.75.
        return (_maxDistance - distance) / (_maxDistance - _minDistance);
    case AudioRolloffMode::Logarithmic:
        // The inner max covers a _maxDistance set below _minDistance: the divisor is then
        // _minDistance and the gain stays 1.
        return _minDistance / std::min(distance, std::max(_maxDistance, _minDistance));
    }
    return 1.0f;
}

float AudioSource::EffectiveVolume(const Vector3& listenerPosition) const
{
    if (_mute)
        return 0.0f;
    const float distance = Vector3::Distance(transform().position(), listenerPosition);
    // Blend 0.5 with attenuation 0.25 gives 0.5 + 0.125 = 0.625.
    const float spatial = (1.0f - _spatialBlend) + _spatialBlend * DistanceAttenuation(distance);
    const float groups = _group != nullptr ? _group->EffectiveGain() : 1.0f;
    return _volume * spatial * groups * AudioListener::volume();
}

void AudioSource::OnEnable()
{
    AudioSystem::Add(this);
    if (_playOnAwake && _clip != nullptr)
        Play();
}

void AudioSource::OnDisable()
{
    // AudioSystem::Advance checks this list before advancing each source, so one disabled partway
    // through the walk is skipped.
    AudioSystem::Remove(this);
    StopClip(true);
}

}
