#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "engine/audio/IAudioOutput.h"

namespace engine
{

/// Renders what the sources play into interleaved stereo float samples at a device rate. It
/// is an IAudioOutput: the sources' Play / PlayOneShot / Stop / Pause calls start and end its
/// voices, and OnFrame (after the frame's audio advance) takes each voice's volume
/// (EffectiveVolume at the active listener, so mixer groups and AudioListener::volume count),
/// pan, pitch and loop from its source, and silences everything while AudioListener::pause.
///
/// Not thread-safe by itself: a device thread calling Render must hold the same lock as the
/// game thread calling the IAudioOutput methods (SdlAudioOutput uses the device's lock).
/// Render neither allocates nor frees once the voice list has grown to what plays at once;
/// voices that end in Render are only marked and are dropped on the game thread.
class AudioMixdown final : public IAudioOutput
{
public:
    explicit AudioMixdown(int sampleRate = 48000);

    int sampleRate() const { return _sampleRate; }

    /// Overwrites `interleavedStereo` (left, right, left, ...; an odd last sample is zeroed)
    /// with the voices' sum, held to -1..1, and moves the voices on by as many frames.
    void Render(std::span<float> interleavedStereo);

    /// Voices still sounding (the clip and each one-shot of each source count once).
    std::size_t voiceCount() const;

    void OnPlay(const AudioSource& source) override;
    void OnPlayOneShot(const AudioSource& source, const AudioClip& clip, float volumeScale) override;
    void OnStop(const AudioSource& source) override;
    void OnPause(const AudioSource& source, bool paused) override;
    void OnMixerParameter(const AudioMixer& mixer, std::string_view name, float decibels) override;
    void OnFrame() override;

private:
    struct Voice
    {
        const AudioSource* source = nullptr;
        std::shared_ptr<const AudioClip> clip;
        /// Position in the clip's frames.
        double cursor = 0.0;
        /// Clip frames per output frame: pitch × clip rate / device rate; 0 or below holds.
        double step = 1.0;
        float volumeScale = 1.0f;
        /// The gains wanted, and the ones reached at the end of the last Render.
        float left = 0.0f;
        float right = 0.0f;
        float appliedLeft = 0.0f;
        float appliedRight = 0.0f;
        bool oneShot = false;
        bool loop = false;
        bool paused = false;
        bool ended = false;
    };

    void Start(const AudioSource& source, const std::shared_ptr<const AudioClip>& clip, double cursor,
               float volumeScale, bool oneShot);
    void Refresh(Voice& voice, const AudioSource& source) const;
    void Mix(Voice& voice, std::span<float> out) const;

    int _sampleRate = 48000;
    bool _silent = false;
    std::vector<Voice> _voices;
};

}
