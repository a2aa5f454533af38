/*
 * Turns a sound asset's JSON into clips and draws the clip, pitch, delay and volume for a
 * playback. Loading passes through plain entry structs: the JSON fills an entry, which is then
 * resolved to samples from a wav file, to a rendered waveform, or to a silent clip of the written
 * length. A bad path or waveform name is logged and answered with a fallback, so one such entry
 * does not cost the asset its other clips. The getters draw afresh on each call when their
 * randomize flag is set, so two calls can differ.
 */
#include "services/AudioClipAsset.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/assets/JsonReader.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/ProceduralSound.h"
#include "engine/audio/WavReader.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/text/Format.h"
#include "engine/math/Mathf.h"
#include "services/AudioExtension.h"

namespace snowsling
{

namespace
{

/// A procedural sound as written in a clip entry; the waveform by name ("sine", "noise"...).
struct SoundEntry
{
    // Kept as text beside the sound, because the name is checked only in MakeClip, where the
    // clip's name is at hand for the error.
    std::string waveform = "sine";
    engine::ProceduralSound sound;
};

void ReadAsset(const engine::JsonReader& reader, SoundEntry& entry)
{
    reader.Read("waveform", entry.waveform);
    reader.Read("frequency", entry.sound.frequency);
    reader.Read("endFrequency", entry.sound.endFrequency);
    reader.Read("volume", entry.sound.volume);
    reader.Read("attack", entry.sound.attack);
    reader.Read("decay", entry.sound.decay);
    reader.Read("smoothing", entry.sound.smoothing);
    reader.Read("seed", entry.sound.seed);
    reader.Read("sampleRate", entry.sound.sampleRate);
}

/// A clip as it is written in an asset: {"name": "click", "length": 0.12}, optionally with its
/// samples from "wav" (a file path under the resources root) or "sound" (a procedural sound).
struct ClipEntry
{
    std::string name;
    float length = 0.0f;
    // Optional, so that an entry without the key can be told from one that gives an empty path.
    std::optional<std::string> wav;
    std::optional<SoundEntry> sound;
};

void ReadAsset(const engine::JsonReader& reader, ClipEntry& entry)
{
    reader.Read("name", entry.name);
    reader.Read("length", entry.length);
    reader.Read("wav", entry.wav);
    reader.Read("sound", entry.sound);
}

// Matches the exact lower-case spelling; any other text gives nullopt and leaves the fallback to
// the caller.
std::optional<engine::Waveform> WaveformNamed(std::string_view name)
{
    constexpr std::pair<std::string_view, engine::Waveform> kNames[] = {
        {"sine", engine::Waveform::Sine},
        {"square", engine::Waveform::Square},
        {"triangle", engine::Waveform::Triangle},
        {"sawtooth", engine::Waveform::Sawtooth},
        {"noise", engine::Waveform::Noise}};
    for (const auto& [text, waveform] : kNames)
    {
        if (text == name)
            return waveform;
    }
    return std::nullopt;
}

// A wav entry takes precedence: when its file yields no samples, a "sound" in the same entry is
// not tried. The fallback moves the name out of the entry, so the entry is spent after this call.
AudioClipAsset::Clip MakeClip(ClipEntry& entry)
{
    if (entry.wav)
    {
        // The same rule as for every resource: data never names a file outside the root.
        const std::filesystem::path relative(*entry.wav);
        // The root-name test is needed beside is_absolute: on Windows a path such as "C:click.wav"
        // has a drive but still counts as relative. Each ".." part is refused, even one that would
        // end up inside the root, as in "a/../b.wav".
        const bool outside =
            relative.is_absolute() || relative.has_root_name() ||
            std::any_of(relative.begin(), relative.end(), [](const auto& part) { return part == ".."; });
        if (outside)
            engine::Debug::LogError(
                engine::Format("AudioClip {0}: wav path {1} leaves the resources folder; it "
                               "plays without samples",
                               entry.name, *entry.wav));
        else if (auto clip = engine::WavReader::Load(entry.name, engine::Resources::root() / relative);
                 clip->hasSamples())
            return clip;
    }
    else if (entry.sound)
    {
        engine::ProceduralSound sound = entry.sound->sound;
        if (const auto waveform = WaveformNamed(entry.sound->waveform))
            sound.waveform = *waveform;
        else
            engine::Debug::LogError(engine::Format("AudioClip {0}: unknown waveform {1}; it plays a sine",
                                                   entry.name, entry.sound->waveform));
        // A length of 0 leaves nothing to render, so a clip without samples is accepted as the
        // right result in that case.
        if (auto clip = sound.Render(entry.name, entry.length); clip->hasSamples() || entry.length == 0.0f)
            return clip;
    }
    // Without samples the clip still keeps its written length, which playback times by.
    return engine::AudioClip::Create(std::move(entry.name), entry.length);
}

}

AudioClipAsset::Clip AudioClipAsset::AudioClip()
{
    if (_clips.empty())
        return nullptr;
    // Returns without touching _previousIndex, since a lone clip leaves nothing to alternate with.
    if (_clips.size() == 1)
        return _clips.front();
    // The same field is passed twice: by value as the index to avoid and by reference to receive
    // the new pick.
    return AudioExtension::Random(_clips, _previousIndex, _previousIndex);
}

float AudioClipAsset::Pitch() const
{
    // Drawn once into a local, because the formula below uses the base twice and both uses must
    // see the same random value.
    const float base = _randomizePitch ? _randomizedPitch.GetRandom() : _pitch;
    if (!_applyTimeScale || !engine::Application::isPlaying())
        return base;
    // With base 1.5 and time scale 0.5 the product 0.75 lies within the limits, giving 1.5 × 0.75
    // = 1.125. With base 1 and time scale 0.1 the factor is held at 0.5.
    return base * engine::Mathf::Clamp(base * engine::Time::timeScale(), 0.5f, 2.0f);
}

float AudioClipAsset::Delay() const
{
    return _randomizeDelay ? _randomizedDelay.GetRandom() : _delay;
}

float AudioClipAsset::Volume() const
{
    return _randomizeVolume ? _randomizedVolume.GetRandom() : _volume;
}

void ReadAsset(const engine::JsonReader& reader, AudioClipAsset& asset)
{
    std::vector<ClipEntry> clips;
    // A list that was read replaces the asset's clips instead of adding to them; otherwise the
    // present clips stay.
    if (reader.Read("_clips", clips))
    {
        asset._clips.clear();
        for (ClipEntry& entry : clips)
            asset._clips.push_back(MakeClip(entry));
    }
    reader.Read("_playType", asset._playType);
    reader.Read("_randomizePitch", asset._randomizePitch);
    reader.Read("_pitch", asset._pitch);
    reader.Read("_randomizedPitch", asset._randomizedPitch);
    reader.Read("_randomizeDelay", asset._randomizeDelay);
    reader.Read("_delay", asset._delay);
    reader.Read("_randomizedDelay", asset._randomizedDelay);
    reader.Read("_randomizeVolume", asset._randomizeVolume);
    reader.Read("_volume", asset._volume);
    reader.Read("_randomizedVolume", asset._randomizedVolume);
    reader.Read("_spatialBlend", asset._spatialBlend);
    reader.Read("_stereoPan", asset._stereoPan);
    reader.Read("_distance", asset._distance);
    reader.Read("_outputGroup", asset._outputGroup);
    reader.Read("_applyTimeScale", asset._applyTimeScale);
    reader.Read("_previousIndex", asset._previousIndex);
}

}
