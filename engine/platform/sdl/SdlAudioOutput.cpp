/*
 * Connects the engine's audio output interface to an SDL device through one shared AudioMixdown.
 * The On... handlers and Render change or read the mixdown through State::Locked, while SDL calls
 * Callback on its own thread to fill each device buffer from it. Install opens the device,
 * registers the output and then starts playback; the destructor undoes this in reverse, so the
 * callback never meets a destroyed mixdown.
 */
#include "engine/platform/sdl/SdlAudioOutput.h"

#include <SDL2/SDL.h>

#include "engine/audio/AudioMixdown.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/text/Format.h"

namespace engine
{

// The device callback holds a raw pointer to the mixdown in here, so this object must stay at one
// address until the device is closed.
struct SdlAudioOutput::State
{
    AudioMixdown mixdown{kSampleRate};
    // SDL never gives 0 to an opened device, so 0 means not open.
    SDL_AudioDeviceID device = 0;

    /// Runs `work` on the mixdown with the device's callback held off.
    template <class Work>
    void Locked(Work&& work)
    {
        SDL_LockAudioDevice(device);
        work(mixdown);
        SDL_UnlockAudioDevice(device);
    }
};

namespace
{

// SDL holds the device's lock while it runs the callback.
void Callback(void* user, Uint8* stream, int length)
{
    // The length is in bytes: 1024 stereo frames of 4-byte floats make 8192 bytes, which is a span
    // of 2048 samples.
    auto& mixdown = *static_cast<AudioMixdown*>(user);
    mixdown.Render(
        std::span<float>(reinterpret_cast<float*>(stream), static_cast<std::size_t>(length) / sizeof(float)));
}

}

SdlAudioOutput::SdlAudioOutput() : _state(std::make_unique<State>()) {}

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Install()
{
    // SDL counts these starts, so a successful one needs one matching quit: below if no device
    // opens, otherwise in the destructor.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        Debug::LogWarning(
            Format("No sound: SDL audio did not start ({0}); playing silently", SDL_GetError()));
        return nullptr;
    }
    std::unique_ptr<SdlAudioOutput> output(new SdlAudioOutput());
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = kBufferFrames;
    wanted.callback = Callback;
    wanted.userdata = &output->_state->mixdown;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to the device, so the mixdown always renders this format.
    output->_state->device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (output->_state->device == 0)
    {
        Debug::LogWarning(Format("No sound: no audio device opened ({0}); playing silently", SDL_GetError()));
        // The destructor of output also runs on this return, but it sees device 0 and does not
        // quit a second time.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    // A std::string must not be built from a null pointer, so a missing driver name becomes empty.
    output->_driver = driver != nullptr ? driver : "";
    AudioSystem::SetOutput(output.get());
    // SDL opens devices paused, so the callback starts only here, after the output is in place.
    SDL_PauseAudioDevice(output->_state->device, 0);
    Debug::Log(Format("Sound: {0} Hz stereo through SDL audio ({1})", kSampleRate, output->_driver));
    return output;
}

SdlAudioOutput::~SdlAudioOutput()
{
    if (&AudioSystem::output() == this)
        AudioSystem::SetOutput(nullptr);
    if (_state->device != 0)
    {
        // Closing stops the callback, and must come before _state is freed, which happens after
        // this body ends.
        SDL_CloseAudioDevice(_state->device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioOutput::Render(std::span<float> interleavedStereo)
{
    _state->Locked([&](AudioMixdown& mixdown) { mixdown.Render(interleavedStereo); });
}

void SdlAudioOutput::OnPlay(const AudioSource& source)
{
    // Locked runs the lambda before it returns, so capturing the arguments by reference is enough,
    // here and in the handlers below.
    _state->Locked([&](AudioMixdown& mixdown) { mixdown.OnPlay(source); });
}

void SdlAudioOutput::OnPlayOneShot(const AudioSource& source, const AudioClip& clip, float volumeScale)
{
    _state->Locked([&](AudioMixdown& mixdown) { mixdown.OnPlayOneShot(source, clip, volumeScale); });
}

void SdlAudioOutput::OnStop(const AudioSource& source)
{
    _state->Locked([&](AudioMixdown& mixdown) { mixdown.OnStop(source); });
}

void SdlAudioOutput::OnPause(const AudioSource& source, bool paused)
{
    _state->Locked([&](AudioMixdown& mixdown) { mixdown.OnPause(source, paused); });
}

void SdlAudioOutput::OnMixerParameter(const AudioMixer& mixer, std::string_view name, float decibels)
{
    _state->Locked([&](AudioMixdown& mixdown) { mixdown.OnMixerParameter(mixer, name, decibels); });
}

void SdlAudioOutput::OnFrame()
{
    _state->Locked([](AudioMixdown& mixdown) { mixdown.OnFrame(); });
}

}
