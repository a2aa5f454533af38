#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioOutput.h"
#include "engine/core/Loop.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"

namespace engine
{

namespace
{

// Before input injection and every game update of the frame.
constexpr int kAudioOrder = -100;

class AudioLoop final : public ILoopSystem
{
public:
    void RunStage(LoopStage) override;
};

struct AudioState
{
    NullAudioOutput nullOutput;
    IAudioOutput* output = nullptr;
    std::vector<AudioSource*> sources;
    // The copy walked each frame, kept so that its storage is reused.
    std::vector<AudioSource*> walk;
    AudioLoop loop;
    bool inLoop = false;
};

ProcessState<AudioState> g_audio{[](AudioState& audio) {
    Loop::RemoveSystem(&audio.loop);
    audio.nullOutput.Clear();
    audio.output = nullptr;
    audio.sources.clear();
    audio.walk.clear();
    audio.inLoop = false;
}};

/// The state with the audio stage in the loop (again after a reset).
AudioState& Joined()
{
    AudioState& audio = *g_audio;
    if (!audio.inLoop)
    {
        audio.inLoop = true;
        Loop::AddSystem(LoopStage::Input, &audio.loop, kAudioOrder);
    }
    return audio;
}

void AudioLoop::RunStage(LoopStage)
{
    AudioSystem::Advance(Time::unscaledDeltaTime());
}

}

void AudioSystem::Advance(float unscaledDeltaSeconds)
{
    if (!AudioListener::pause())
    {
        // Sources raise nothing but output calls while they advance; walk a copy anyway so
        // a backend that disables a source cannot upset the walk.
        AudioState& audio = *g_audio;
        audio.walk.assign(audio.sources.begin(), audio.sources.end());
        for (AudioSource* source : audio.walk)
        {
            if (std::find(audio.sources.begin(), audio.sources.end(), source) != audio.sources.end())
                source->Advance(unscaledDeltaSeconds);
        }
    }
    output().OnFrame();
}

IAudioOutput& AudioSystem::output()
{
    AudioState& audio = Joined();
    return audio.output != nullptr ? *audio.output : audio.nullOutput;
}

void AudioSystem::SetOutput(IAudioOutput* output)
{
    Joined().output = output;
}

NullAudioOutput& AudioSystem::nullOutput()
{
    return Joined().nullOutput;
}

const std::vector<AudioSource*>& AudioSystem::sources()
{
    return g_audio->sources;
}

void AudioSystem::Add(AudioSource* source)
{
    std::vector<AudioSource*>& sources = Joined().sources;
    if (std::find(sources.begin(), sources.end(), source) == sources.end())
        sources.push_back(source);
}

void AudioSystem::Remove(AudioSource* source)
{
    std::erase(g_audio->sources, source);
}

void AudioSystem::ResetForTests()
{
    g_audio.ResetNow();
}

}
