#pragma once

#include <vector>

namespace engine
{

class AudioSource;
class IAudioOutput;
class NullAudioOutput;

/// The process-wide side of audio: the output backend and the sources being advanced.
///
/// Sounds run on real time, as audio hardware does: at the start of every frame's Input
/// stage each enabled source advances by Time::unscaledDeltaTime() × its pitch, so the time
/// scale (also 0) does not slow or stop them; AudioListener::pause does. A sound started
/// during a frame first advances in the next frame. Reset by ResetAllStatics.
struct AudioSystem
{
    /// The installed output; the built-in NullAudioOutput unless one was set.
    static IAudioOutput& output();
    /// Not owned; it must stay alive while installed. Null restores the built-in one.
    static void SetOutput(IAudioOutput* output);
    static NullAudioOutput& nullOutput();

    /// Advances every enabled source by `unscaledDeltaSeconds` unless the listener is paused,
    /// then tells the output. The frame loop calls it; tools may call it between frames.
    static void Advance(float unscaledDeltaSeconds);

    /// Enabled sources, in the order they were enabled.
    static const std::vector<AudioSource*>& sources();

    static void ResetForTests();

private:
    friend class AudioSource;
    static void Add(AudioSource* source);
    static void Remove(AudioSource* source);
};

}
