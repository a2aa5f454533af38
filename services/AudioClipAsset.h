#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/toolkit/Range.h"
#include "foundation/toolkit/RangeLimited.h"

namespace engine
{
class AudioClip;
class JsonReader;
}

namespace snowsling
{

/// How an asset's clips were meant to be played. Stored with the asset only: playback always
/// plays one picked clip.
enum class PlayType
{
    RandomOne = 0,
    SequenceAll = 1,
};

/// One authored sound: candidate clips, the bus it goes to, and its volume, pitch and spatial
/// settings, each fixed or drawn from a range. Played through AudioManager / AudioExtension.
///
/// Loaded with engine::Resources::Load<AudioClipAsset>("Audio/Click"); the JSON field names are
/// the member names below. A clip is written {"name": "click", "length": 0.12} (seconds), with
/// its samples optionally from "sound" (a procedural sound) or "wav" (a file under the resources
/// root; see the folder's README); the output group is the name of a mixer group ("SFX"). The fields are
/// public so that code and tests can author assets too; `_previousIndex` is play state, not authored data.
class AudioClipAsset
{
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    std::vector<Clip> _clips;
    PlayType _playType = PlayType::RandomOne;
    bool _randomizePitch = false;
    float _pitch = 1.0f;
    RangeLimited _randomizedPitch{1.0f, 1.0f, -3.0f, 3.0f};
    bool _randomizeDelay = false;
    /// Seconds. Offered through Delay(); playback does not wait for it.
    float _delay = 0.0f;
    Range _randomizedDelay;
    bool _randomizeVolume = false;
    float _volume = 1.0f;
    RangeLimited _randomizedVolume{1.0f, 1.0f, 0.0f, 1.0f};
    /// 0 = flat, 1 = fully positional.
    float _spatialBlend = 0.0f;
    /// -1 (left) to 1 (right).
    float _stereoPan = 0.0f;
    /// Hearing distances: min = full volume up to here, max = silent from here.
    RangeLimited _distance{10.0f, 25.0f, 0.0f, 500.0f};
    /// The mixer group's name; AudioManagerConfig::GetGroup resolves it (unknown: the SFX bus).
    std::string _outputGroup;
    /// Pitch follows the game's time scale.
    bool _applyTimeScale = true;
    /// Index of the last clip picked, so that the next pick differs; -1 before the first.
    int _previousIndex = -1;

    /// Picks the clip to play: null without clips, the only one, or a random one that is not
    /// the one picked last time (remembered in _previousIndex).
    Clip AudioClip();
    /// The fixed or random base pitch; with _applyTimeScale it becomes
    /// base × clamp(base × Time::timeScale, 0.5, 2).
    float Pitch() const;
    float Delay() const;
    float Volume() const;
    float SpatialBlend() const { return _spatialBlend; }
    float StereoPan() const { return _stereoPan; }
    const RangeLimited& Distance() const { return _distance; }
    bool ApplyTimeScale() const { return _applyTimeScale; }
    const std::string& OutputGroup() const { return _outputGroup; }

    friend void ReadAsset(const engine::JsonReader& reader, AudioClipAsset& asset);
};

}
