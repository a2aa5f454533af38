#include "engine/audio/AudioMixdown.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Transform.h"

namespace engine
{

namespace
{

// Room for the voices of a busy scene before the list has to grow.
constexpr std::size_t kReservedVoices = 64;
// A playing clip whose voice has drifted further than this from the source's time was moved
// (SetTime while playing) and follows it; smaller gaps are the device's buffering.
constexpr double kResyncSeconds = 0.25;

float At(std::span<const float> data, int channels, int frame, int channel)
{
    return data[static_cast<std::size_t>(frame) * channels + std::min(channel, channels - 1)];
}

}

AudioMixdown::AudioMixdown(int sampleRate) : _sampleRate(std::max(sampleRate, 1))
{
    _voices.reserve(kReservedVoices);
}

std::size_t AudioMixdown::voiceCount() const
{
    return static_cast<std::size_t>(
        std::count_if(_voices.begin(), _voices.end(), [](const Voice& voice) { return !voice.ended; }));
}

void AudioMixdown::Render(std::span<float> interleavedStereo)
{
    std::fill(interleavedStereo.begin(), interleavedStereo.end(), 0.0f);
    const std::span<float> frames = interleavedStereo.first(interleavedStereo.size() & ~std::size_t{1});
    if (_silent)
        return;
    for (Voice& voice : _voices)
        Mix(voice, frames);
    for (float& sample : frames)
        sample = std::clamp(sample, -1.0f, 1.0f);
}

void AudioMixdown::Mix(Voice& voice, std::span<float> out) const
{
    if (voice.ended || voice.paused || voice.step <= 0.0)
        return;
    const std::span<const float> data = voice.clip->data();
    const int channels = voice.clip->channels();
    const int total = voice.clip->frameCount();
    const std::size_t count = out.size() / 2;
    // Gains glide to their new values over the block, so a volume change does not click.
    const float stepLeft = count > 0 ? (voice.left - voice.appliedLeft) / static_cast<float>(count) : 0.0f;
    const float stepRight = count > 0 ? (voice.right - voice.appliedRight) / static_cast<float>(count) : 0.0f;
    float left = voice.appliedLeft;
    float right = voice.appliedRight;
    for (std::size_t i = 0; i < count; ++i)
    {
        if (voice.cursor >= total)
        {
            if (!voice.loop)
            {
                voice.ended = true;
                break;
            }
            voice.cursor = std::fmod(voice.cursor, static_cast<double>(total));
        }
        const int frame = static_cast<int>(voice.cursor);
        const auto fraction = static_cast<float>(voice.cursor - frame);
        // Past the last frame a loop reads on from its start; a single play fades to silence.
        const int next = frame + 1 < total ? frame + 1 : (voice.loop ? 0 : -1);
        left += stepLeft;
        right += stepRight;
        for (int channel = 0; channel < 2; ++channel)
        {
            const float a = At(data, channels, frame, channel);
            const float b = next >= 0 ? At(data, channels, next, channel) : 0.0f;
            out[2 * i + channel] += (a + (b - a) * fraction) * (channel == 0 ? left : right);
        }
        voice.cursor += voice.step;
    }
    voice.appliedLeft = voice.left;
    voice.appliedRight = voice.right;
}

void AudioMixdown::Refresh(Voice& voice, const AudioSource& source) const
{
    const AudioListener* listener = AudioListener::active();
    const Vector3 heard = listener != nullptr ? listener->transform().position() : Vector3::zero;
    const float volume = source.EffectiveVolume(heard) * voice.volumeScale;
    // Balance, not constant power: the centre plays both sides at full level, and panning
    // turns the far side down to silence at ±1.
    const float pan = source.panStereo();
    voice.left = volume * std::min(1.0f, 1.0f - pan);
    voice.right = volume * std::min(1.0f, 1.0f + pan);
    voice.step = static_cast<double>(source.pitch()) * voice.clip->frequency() / _sampleRate;
    voice.loop = !voice.oneShot && source.loop();
}

void AudioMixdown::Start(const AudioSource& source, const std::shared_ptr<const AudioClip>& clip,
                         double cursor, float volumeScale, bool oneShot)
{
    if (clip == nullptr || !clip->hasSamples())
        return;
    Voice voice;
    voice.source = &source;
    voice.clip = clip;
    voice.cursor = cursor;
    voice.volumeScale = volumeScale;
    voice.oneShot = oneShot;
    Refresh(voice, source);
    // A new voice starts at its level: there is nothing before it to glide from.
    voice.appliedLeft = voice.left;
    voice.appliedRight = voice.right;
    _voices.push_back(std::move(voice));
}

void AudioMixdown::OnPlay(const AudioSource& source)
{
    // Play restarts the clip and lifts a pause; the source's one-shots sound on.
    std::erase_if(_voices, [&](const Voice& voice) { return voice.source == &source && !voice.oneShot; });
    OnPause(source, false);
    const std::shared_ptr<const AudioClip>& clip = source.clip();
    if (clip != nullptr)
        Start(source, clip, static_cast<double>(source.time()) * clip->frequency(), 1.0f, false);
}

void AudioMixdown::OnPlayOneShot(const AudioSource& source, const AudioClip& clip, float volumeScale)
{
    // The source holds the clip that was asked for as its newest one-shot.
    const auto& shots = source.oneShots();
    if (!shots.empty() && shots.back().clip.get() == &clip)
        Start(source, shots.back().clip, 0.0, volumeScale, true);
}

void AudioMixdown::OnStop(const AudioSource& source)
{
    std::erase_if(_voices, [&](const Voice& voice) { return voice.source == &source; });
}

void AudioMixdown::OnPause(const AudioSource& source, bool paused)
{
    for (Voice& voice : _voices)
    {
        if (voice.source == &source)
            voice.paused = paused;
    }
}

void AudioMixdown::OnMixerParameter(const AudioMixer&, std::string_view, float)
{
    // Group volumes reach the voices through EffectiveVolume at the next OnFrame.
}

void AudioMixdown::OnFrame()
{
    _silent = AudioListener::pause();
    const std::vector<AudioSource*>& sources = AudioSystem::sources();
    std::erase_if(_voices, [&](const Voice& voice) {
        return voice.ended || std::find(sources.begin(), sources.end(), voice.source) == sources.end();
    });
    for (Voice& voice : _voices)
    {
        Refresh(voice, *voice.source);
        if (voice.oneShot || voice.paused)
            continue;
        const double length = voice.clip->length();
        double drift = voice.cursor / voice.clip->frequency() - voice.source->time();
        if (voice.loop && length > 0.0)
            drift = std::remainder(drift, length);
        if (std::abs(drift) > kResyncSeconds)
            voice.cursor = static_cast<double>(voice.source->time()) * voice.clip->frequency();
    }
}

}
