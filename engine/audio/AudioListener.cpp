/*
 * Tracks the enabled listeners in a process-wide list, next to the master volume and the pause
 * switch. OnEnable appends and OnDisable removes, and the front of the list is the active
 * listener.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Statics.h"
#include "engine/core/text/Format.h"
#include "engine/math/Mathf.h"

namespace engine
{

namespace
{

struct ListenerState
{
    // In the order they were enabled; the pointers do not own the listeners.
    std::vector<AudioListener*> enabled;
    float volume = 1.0f;
    bool pause = false;
};

ProcessState<ListenerState> g_listeners;

}

AudioListener* AudioListener::active()
{
    return g_listeners->enabled.empty() ? nullptr : g_listeners->enabled.front();
}

float AudioListener::volume()
{
    return g_listeners->volume;
}

void AudioListener::SetVolume(float value)
{
    if (!std::isfinite(value))
    {
        Debug::LogWarning(Format("AudioListener: volume {0} is not a finite number; it stays {1}", value,
                                 g_listeners->volume));
        return;
    }
    g_listeners->volume = Mathf::Clamp01(value);
}

bool AudioListener::pause()
{
    return g_listeners->pause;
}

void AudioListener::SetPause(bool value)
{
    g_listeners->pause = value;
}

void AudioListener::OnEnable()
{
    std::vector<AudioListener*>& enabled = g_listeners->enabled;
    // A repeated enable keeps the listener's place and adds no duplicate.
    if (std::find(enabled.begin(), enabled.end(), this) != enabled.end())
        return;
    enabled.push_back(this);
    // Warns only when the count rises from one to two, so a third listener adds no further
    // message.
    if (enabled.size() == 2)
        Debug::LogWarning("More than one AudioListener is enabled; the first one enabled is heard");
}

void AudioListener::OnDisable()
{
    // The order of the rest is kept, so when the front one leaves, the next longest enabled
    // becomes active.
    std::erase(g_listeners->enabled, this);
}

void AudioListener::ResetForTests()
{
    g_listeners.ResetNow();
}

}
