#pragma once

#include "engine/ui/UiEffect.h"

namespace engine
{

/// A stand-in for a full-image effect (flash, blur, vignette): nothing is drawn; it keeps its
/// state for screens and tests. Play runs it for `duration` seconds (endlessly with `loop`),
/// then `finished` fires once for that Play; Stop ends it at once and also fires `finished`
/// if it was playing; Clear ends it without the notice. Time is the frame's game time
/// (Update), or real time with useUnscaledTime.
class ImageEffect final : public UiEffect
{
public:
    void Update() override;

    void Play();
    void Stop();
    void Clear();

    /// Progress of the current run, 0..1 (0 for a looping effect).
    float normalizedTime() const;

    /// Strength of the effect, 0..1 (clamped).
    float intensity() const { return _intensity; }
    void SetIntensity(float value);

private:
    float _intensity = 1.0f;
};

}
