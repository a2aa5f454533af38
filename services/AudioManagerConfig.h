#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/tween/Tweener.h"

namespace engine
{
class AudioMixer;
class AudioMixerGroup;
class JsonReader;
}

namespace snowsling
{

/// One bus of the game's mixer: the group and the name of the mixer's exposed parameter that
/// holds its volume in dB. Volumes here are linear, 0 to 1.
///
/// A bus whose group is missing, or whose mixer does not expose VolumeKey, reads volume 0 and
/// ignores settings; this is logged once per bus as a warning.
class MixerGroup
{
public:
    MixerGroup() = default;
    /// Not copyable: a running ramp names this very bus.
    MixerGroup(const MixerGroup&) = delete;
    MixerGroup& operator=(const MixerGroup&) = delete;

    /// Not owned: the mixer belongs to the AudioManagerConfig that holds this bus. May be null.
    engine::AudioMixerGroup* Group = nullptr;
    std::string VolumeKey = "master_volume";

    /// The cached volume; when not known yet, read from the mixer (10^(dB / 20); a missing
    /// parameter reads 0) and cached.
    float Volume();
    /// Sets the cache only; the mixer is not touched.
    void SetVolume(float volume);
    /// Stops a running ramp, then sets the volume: at once when duration <= 0 (delay ignored),
    /// else over `duration` seconds of scaled game time after `delay`, with the tween default
    /// ease, starting from Volume(). Each value is clamped to 0..1, cached and written to the
    /// mixer as 20 × log10(max(v, 0.0001)) dB (-80 dB for 0).
    ///
    /// Both setters refuse a volume that is not a finite number (NaN, ±infinity) with a
    /// warning: nothing changes, not the cache, not the mixer, not a running ramp. So does
    /// this one for a ramp (duration > 0) whose duration or delay is not finite. A ramp's
    /// steps are checked the same way before they are applied.
    void SetVolume(float volume, float duration, float delay);

    operator engine::AudioMixerGroup*() const { return Group; }

private:
    /// True, after a warning, for a value that is not a finite number.
    bool Refuses(float value, std::string_view what = "volume") const;
    void ApplyVolume(float volume);
    /// The mixer holding VolumeKey, or null (after warning once).
    engine::AudioMixer* MixerWithKey();

    float _volume = -1.0f;
    engine::Tweener _volumeTween;
    /// What the ramp's getter and setter hold instead of `this`: a bus that goes away (with its
    /// asset, possibly at process exit) turns its ramp into a no-op rather than killing it,
    /// which would need the tween facility to still exist.
    std::shared_ptr<MixerGroup*> _self = std::make_shared<MixerGroup*>(this);
    bool _missingReported = false;
};

/// The audio settings asset "audio_manager_config": the game's mixer and its four buses.
///
/// JSON form: "mixer" describes the mixer (it is owned by this asset and lives as long as it):
///     "mixer": {"name": "GameMixer",
///               "groups": [{"name": "SFX"}, {"name": "UI", "parent": "SFX"}],
///               "parameters": [{"name": "sfx_volume", "group": "SFX", "decibels": 0}]}
/// Groups hang below "Master" unless a parent is named; a parameter bound to a group is that
/// group's volume. Each bus names its group by name (or path below Master) and its key:
///     "SFXMixer": {"Group": "SFX", "VolumeKey": "sfx_volume"}
/// Unknown groups are logged and left null.
class AudioManagerConfig
{
public:
    AudioManagerConfig();
    ~AudioManagerConfig();
    AudioManagerConfig(const AudioManagerConfig&) = delete;
    AudioManagerConfig& operator=(const AudioManagerConfig&) = delete;

    MixerGroup MasterMixer;
    MixerGroup MusicMixer;
    MixerGroup SFXMixer;
    MixerGroup AmbientMixer;

    /// The first of MusicMixer, AmbientMixer, MasterMixer whose group is named `name`; any
    /// other name (also "") gives SFXMixer.
    MixerGroup& GetGroup(std::string_view name);

    /// The mixer the buses belong to; null when the asset described none.
    engine::AudioMixer* Mixer() const { return _mixer.get(); }
    /// Replaces the mixer (for code-built configurations); the buses' groups are not changed.
    void SetMixer(std::unique_ptr<engine::AudioMixer> mixer);

    friend void ReadAsset(const engine::JsonReader& reader, AudioManagerConfig& config);

private:
    std::unique_ptr<engine::AudioMixer> _mixer;
};

}
