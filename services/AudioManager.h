#pragma once

#include <string_view>

namespace engine
{
class AudioSource;
class RectTransform;
}

namespace snowsling
{

class AudioClipAsset;
class AudioManagerConfig;

/// Plays one-shot sounds on pooled audio sources and sets the four bus volumes. Process-wide:
/// Initialize runs as a load-time hook before the first scene loads; the pooled objects live in
/// the kept-across-loads scene. Game thread only; reset by engine::ResetAllStatics.
///
/// A returned source belongs to the pool: it is valid for the caller's frame (the sound starts
/// one frame later, so it may still be moved or retuned); hold it in an engine::Ref to keep it
/// longer, and do not destroy it.
struct AudioManager
{
    static constexpr std::string_view CONFIG_PATH = "audio_manager_config";

    /// Builds the hidden template, loads "audio_manager_config" and creates the pool. Without
    /// the asset an error is logged; sounds then play through no mixer group and the volume
    /// setters do nothing. Later calls do nothing.
    static void Initialize();
    static bool IsInitialized();

    /// Plays the asset's picked clip once on a pooled source, set from the asset (group, pitch,
    /// volume, spatial blend, stereo pan, distances, linear roll-off). Null with the error
    /// "No clip to play." for a null asset, or with an error before Initialize.
    static engine::AudioSource* Play(AudioClipAsset* clip);
    /// Plays the clip placed in the stereo field where `targetRect` sits on its canvas: at the
    /// listener's local point (a, b, 0), a and b being the element's position over half the
    /// canvas size, kept within length 1. Null as Play.
    static engine::AudioSource* PlayOnUI(AudioClipAsset* clip, engine::RectTransform& targetRect);

    /// Bus volumes, linear 0..1: at once when duration <= 0, else ramped over `duration`
    /// seconds of game time after `delay` (see MixerGroup::SetVolume).
    static void SetMasterVolume(float volume, float duration = 0.0f, float delay = 0.0f);
    static void SetMusicVolume(float volume, float duration = 0.0f, float delay = 0.0f);
    static void SetSoundVolume(float volume, float duration = 0.0f, float delay = 0.0f);
    static void SetAmbientVolume(float volume, float duration = 0.0f, float delay = 0.0f);

    /// The loaded settings, or null (before Initialize, or when the asset did not load).
    static AudioManagerConfig* Config();

    /// Destroys the pooled objects that are still alive and forgets all state.
    static void ResetForTests();
};

}
