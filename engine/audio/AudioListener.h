#pragma once

#include <vector>

#include "engine/core/Behaviour.h"

namespace engine
{

/// Where sounds are heard from. One listener should be enabled at a time: with more, the
/// first one enabled is the active one and a warning is logged.
/// The volume and pause switches are process-wide (reset by ResetAllStatics).
class AudioListener : public Behaviour
{
public:
    /// The first enabled listener, or null.
    static AudioListener* active();

    /// Master volume 0..1 applied to everything heard.
    static float volume();
    /// Clamped to 0..1; a value that is not a finite number is refused with a warning.
    static void SetVolume(float value);
    /// While true no source advances (sounds hold where they are).
    static bool pause();
    static void SetPause(bool value);

    void OnEnable() override;
    void OnDisable() override;

    static void ResetForTests();
};

}
