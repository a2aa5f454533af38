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
    bool registered = false;
};

AudioState g_audio;

void EnsureRegistered()
{
    if (g_audio.registered)
        return;
    g_audio.registered = true;
    RegisterStaticReset(&AudioSystem::ResetForTests);
    Loop::AddSystem(LoopStage::Input, &g_audio.loop, kAudioOrder);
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
        g_audio.walk.assign(g_audio.sources.begin(), g_audio.sources.end());
        for (AudioSource* source : g_audio.walk)
        {
            if (std::find(g_audio.sources.begin(), g_audio.sources.end(), source) != g_audio.sources.end())
                source->Advance(unscaledDeltaSeconds);
        }
    }
    output().OnFrame();
}

IAudioOutput& AudioSystem::output()
{
    EnsureRegistered();
    return g_audio.output != nullptr ? *g_audio.output : g_audio.nullOutput;
}

void AudioSystem::SetOutput(IAudioOutput* output)
{
    EnsureRegistered();
    g_audio.output = output;
}

NullAudioOutput& AudioSystem::nullOutput()
{
    EnsureRegistered();
    return g_audio.nullOutput;
}

const std::vector<AudioSource*>& AudioSystem::sources()
{
    return g_audio.sources;
}

void AudioSystem::Add(AudioSource* source)
{
    EnsureRegistered();
    if (std::find(g_audio.sources.begin(), g_audio.sources.end(), source) == g_audio.sources.end())
        g_audio.sources.push_back(source);
}

void AudioSystem::Remove(AudioSource* source)
{
    std::erase(g_audio.sources, source);
}

void AudioSystem::ResetForTests()
{
    Loop::RemoveSystem(&g_audio.loop);
    g_audio.nullOutput.Clear();
    g_audio.output = nullptr;
    g_audio.sources.clear();
    g_audio.walk.clear();
    g_audio.registered = false;
}

}
