#pragma once

#include <cstdint>

namespace engine
{

/// The frame clock. Values are set by the frame loop; everything reads them here.
struct Time
{
    /// Seconds of scaled game time since the last frame; fixedDeltaTime inside fixed steps.
    static float deltaTime();
    static float unscaledDeltaTime();
    /// Scaled game time at the start of this frame (the fixed-step time inside fixed steps).
    static float time();
    static double timeAsDouble();
    /// Scaled game time since the last scene load in single mode finished: time() now minus
    /// time() at that moment (0 for the rest of the frame that loaded it; the fixed-step time
    /// inside fixed steps, never below 0). Additive loads leave it alone; before any single
    /// load it equals time().
    static float timeSinceLevelLoad();
    static double timeSinceLevelLoadAsDouble();
    static float unscaledTime();
    static double unscaledTimeAsDouble();
    static float fixedTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float value);
    static float timeScale();
    /// Negative values are clamped to 0; 0 stops game time and the fixed steps.
    static void SetTimeScale(float value);
    /// The cap on one frame's game-time advance (1/3 s unless changed).
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float value);
    /// Frames started since start-up.
    static int frameCount();
    /// Seconds of the monotonic clock since start-up (or the last reset).
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    static bool inFixedTimeStep();

    /// Sets the moment realtimeSinceStartup counts from to now on the current clock.
    /// The host calls it once its clock is installed; before that the first read sets it.
    static void MarkStartup();

    static void ResetForTests();
};

}
