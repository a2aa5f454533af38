#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/text/Format.h"
#include "engine/core/Statics.h"
#include "engine/math/Mathf.h"

namespace engine
{

namespace
{

struct ListenerState
{
    std::vector<AudioListener*> enabled;
    float volume = 1.0f;
    bool pause = false;
    bool registered = false;
};

ListenerState g_listeners;

void EnsureRegistered()
{
    if (g_listeners.registered)
        return;
    g_listeners.registered = true;
    RegisterStaticReset(&AudioListener::ResetForTests);
}

}

AudioListener* AudioListener::active()
{
    return g_listeners.enabled.empty() ? nullptr : g_listeners.enabled.front();
}

float AudioListener::volume()
{
    return g_listeners.volume;
}

void AudioListener::SetVolume(float value)
{
    if (!std::isfinite(value))
    {
        Debug::LogWarning(Format("AudioListener: volume {0} is not a finite number; it stays {1}", value,
                                 g_listeners.volume));
        return;
    }
    EnsureRegistered();
    g_listeners.volume = Mathf::Clamp01(value);
}

bool AudioListener::pause()
{
    return g_listeners.pause;
}

void AudioListener::SetPause(bool value)
{
    EnsureRegistered();
    g_listeners.pause = value;
}

void AudioListener::OnEnable()
{
    EnsureRegistered();
    if (std::find(g_listeners.enabled.begin(), g_listeners.enabled.end(), this) != g_listeners.enabled.end())
        return;
    g_listeners.enabled.push_back(this);
    if (g_listeners.enabled.size() == 2)
        Debug::LogWarning("More than one AudioListener is enabled; the first one enabled is heard");
}

void AudioListener::OnDisable()
{
    std::erase(g_listeners.enabled, this);
}

void AudioListener::ResetForTests()
{
    g_listeners = ListenerState{};
}

}
