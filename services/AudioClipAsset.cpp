#include "services/AudioClipAsset.h"

#include "engine/assets/JsonReader.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "services/AudioExtension.h"

namespace snowsling
{

namespace
{

/// A clip as it is written in an asset: {"name": "click", "length": 0.12}.
struct ClipEntry
{
    std::string name;
    float length = 0.0f;
};

void ReadAsset(const engine::JsonReader& reader, ClipEntry& entry)
{
    reader.Read("name", entry.name);
    reader.Read("length", entry.length);
}

}

AudioClipAsset::Clip AudioClipAsset::AudioClip()
{
    if (_clips.empty())
        return nullptr;
    if (_clips.size() == 1)
        return _clips.front();
    return AudioExtension::Random(_clips, _previousIndex, _previousIndex);
}

float AudioClipAsset::Pitch() const
{
    const float base = _randomizePitch ? _randomizedPitch.GetRandom() : _pitch;
    if (!_applyTimeScale || !engine::Application::isPlaying())
        return base;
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
    if (reader.Read("_clips", clips))
    {
        asset._clips.clear();
        for (ClipEntry& entry : clips)
            asset._clips.push_back(engine::AudioClip::Create(std::move(entry.name), entry.length));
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
