#pragma once

#include <memory>
#include <span>
#include <string>

#include "engine/audio/IAudioOutput.h"

namespace engine
{

/// Plays the sources through an SDL audio device: 48 kHz float stereo (SDL converts when the
/// device wants another format). Everything the game thread tells it goes to an AudioMixdown
/// under the device's lock, and the device's callback renders from that mixdown under the same
/// lock, so each side holds it only for one call: a source's change, one frame's refresh, or one
/// device buffer.
class SdlAudioOutput final : public IAudioOutput
{
public:
    static constexpr int kSampleRate = 48000;
    /// Frames per device buffer: about 21 ms, short enough that a sound starts with its frame.
    static constexpr int kBufferFrames = 1024;

    /// Opens the default device and installs the output in AudioSystem, logging one line with
    /// the driver. Null when there is none (the reason logged as a warning): the game then
    /// plays on silently through the built-in output. The SDL_AUDIODRIVER environment variable
    /// picks the driver ("dummy" for tests).
    static std::unique_ptr<SdlAudioOutput> Install();
    /// Restores the built-in output if this one is still installed, then closes the device.
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    /// The driver SDL opened ("pulseaudio", "alsa", "dummy"...).
    const std::string& driver() const { return _driver; }
    /// Renders the next buffer as the device callback does (under the lock); tools and tests
    /// read what would be heard with it.
    void Render(std::span<float> interleavedStereo);

    void OnPlay(const AudioSource& source) override;
    void OnPlayOneShot(const AudioSource& source, const AudioClip& clip, float volumeScale) override;
    void OnStop(const AudioSource& source) override;
    void OnPause(const AudioSource& source, bool paused) override;
    void OnMixerParameter(const AudioMixer& mixer, std::string_view name, float decibels) override;
    void OnFrame() override;

private:
    SdlAudioOutput();
    struct State;
    std::unique_ptr<State> _state;
    std::string _driver;
};

}
