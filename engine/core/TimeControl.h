#pragma once

namespace engine::detail
{

/// The frame clock's state, written only by the frame loop (and `levelLoadTime` by the
/// scene manager as a single-mode load finishes).
struct TimeState
{
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    double levelLoadTime = 0.0; // `time` when the last single-mode scene load finished
    double accumulator = 0.0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int frameCount = 0;
    double startupMonotonic = 0.0;
    bool hasStartup = false;
    bool inFixedStep = false;
};

extern TimeState g_time;

}
