#pragma once

#include <memory>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine
{
class AudioClip;
class AudioSource;
class RectTransform;
}

namespace snowsling
{

class AudioClipAsset;

/// How game code plays sounds, on top of AudioManager. A volume or pitch of -1 keeps the asset's
/// (possibly random) value; any other value replaces it. Given no asset, every function returns
/// null without a word.
///
/// Where a source comes out, it is both returned and, in the overloads with a
/// `engine::AudioSource*&` parameter, stored there (null when nothing played). The source
/// belongs to the pool: see AudioManager for how long it may be used.
struct AudioExtension
{
    using Clip = std::shared_ptr<const engine::AudioClip>;

    static engine::AudioSource* Play(AudioClipAsset* clip, float volume = -1.0f, float pitch = -1.0f);
    static engine::AudioSource* Play(AudioClipAsset* clip, engine::AudioSource*& source, float volume = -1.0f,
                                     float pitch = -1.0f);
    /// A positional one-shot at `position`: spatial blend 1, heard fully up to `minDistance` and
    /// not at all from `distance` on.
    static engine::AudioSource* Play(AudioClipAsset* clip, const engine::Vector3& position,
                                     float distance = 500.0f, float minDistance = 10.0f, float volume = -1.0f,
                                     float pitch = -1.0f);

    static engine::AudioSource* PlayOnUI(AudioClipAsset* clip, engine::RectTransform& targetRect,
                                         float volume = -1.0f, float pitch = -1.0f);
    static engine::AudioSource* PlayOnUI(AudioClipAsset* clip, engine::RectTransform& targetRect,
                                         engine::AudioSource*& source, float volume = -1.0f,
                                         float pitch = -1.0f);

    /// A clip picked at random (engine::Random); null for none.
    static Clip Random(const std::vector<Clip>& clips);
    /// A clip picked at random that is never the one at `previousIndex`: r uniform in [0, n),
    /// moved to r + 1 when it equals previousIndex, wrapping to 0. Not uniform over the others.
    /// `index` receives the pick's index (-1 for no clips, 0 for one clip).
    static Clip Random(const std::vector<Clip>& clips, int& index, int previousIndex = -1);
};

}
