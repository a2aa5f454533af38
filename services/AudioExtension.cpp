/*
 * Wraps AudioManager's playback with null checks, volume and pitch overrides and positional
 * settings, and picks random clips for assets. The short overloads forward to the ones with a
 * source parameter, which start the sound first and then adjust the source they got back. This
 * order matters, because starting a sound sets the source from its asset and would overwrite
 * earlier changes.
 */
#include "services/AudioExtension.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "services/AudioClipAsset.h"
#include "services/AudioManager.h"

namespace snowsling
{

namespace
{

void Override(engine::AudioSource* source, float volume, float pitch)
{
    // Playback can fail even for a valid asset, for example before AudioManager::Initialize, so
    // the callers pass its result on unchecked.
    if (source == nullptr)
        return;
    if (pitch != -1.0f)
        source->SetPitch(pitch);
    if (volume != -1.0f)
        source->SetVolume(volume);
}

}

engine::AudioSource* AudioExtension::Play(AudioClipAsset* clip, float volume, float pitch)
{
    engine::AudioSource* source = nullptr;
    return Play(clip, source, volume, pitch);
}

engine::AudioSource* AudioExtension::Play(AudioClipAsset* clip, engine::AudioSource*& source, float volume,
                                          float pitch)
{
    // Cleared first, so the caller's variable never keeps a source from an earlier sound when this
    // call plays nothing.
    source = nullptr;
    if (clip == nullptr)
        return nullptr;
    source = AudioManager::Play(clip);
    Override(source, volume, pitch);
    return source;
}

engine::AudioSource* AudioExtension::Play(AudioClipAsset* clip, const engine::Vector3& position,
                                          float distance, float minDistance, float volume, float pitch)
{
    engine::AudioSource* source = nullptr;
    if (Play(clip, source, volume, pitch) == nullptr)
        return nullptr;
    // These calls replace the blend and distances just copied from the asset. They still take
    // effect in time, as the sound starts a frame later.
    source->transform().SetPosition(position);
    source->SetSpatialBlend(1.0f);
    source->SetMinDistance(minDistance);
    source->SetMaxDistance(distance);
    return source;
}

engine::AudioSource* AudioExtension::PlayOnUI(AudioClipAsset* clip, engine::RectTransform& targetRect,
                                              float volume, float pitch)
{
    engine::AudioSource* source = nullptr;
    return PlayOnUI(clip, targetRect, source, volume, pitch);
}

engine::AudioSource* AudioExtension::PlayOnUI(AudioClipAsset* clip, engine::RectTransform& targetRect,
                                              engine::AudioSource*& source, float volume, float pitch)
{
    source = nullptr;
    if (clip == nullptr)
        return nullptr;
    source = AudioManager::PlayOnUI(clip, targetRect);
    Override(source, volume, pitch);
    return source;
}

AudioExtension::Clip AudioExtension::Random(const std::vector<Clip>& clips)
{
    int index = -1;
    return Random(clips, index);
}

AudioExtension::Clip AudioExtension::Random(const std::vector<Clip>& clips, int& index, int previousIndex)
{
    const int count = static_cast<int>(clips.size());
    if (count == 0)
    {
        index = -1;
        return nullptr;
    }
    if (count == 1)
    {
        index = 0;
        return clips.front();
    }
    int pick = engine::Random::Range(0, count);
    // The previous index is only compared, never used as a subscript, so -1 or an index past the
    // end simply matches nothing.
    if (pick == previousIndex)
        ++pick;
    // With 3 clips and previous index 2, a draw of 2 becomes 3 and wraps to 0. Clip 0 then comes
    // up in two of three draws and clip 1 in one.
    if (pick == count)
        pick = 0;
    index = pick;
    return clips[static_cast<std::size_t>(pick)];
}

}
