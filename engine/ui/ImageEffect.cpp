/*
 * Maps play, stop and clear onto the base's run calls, and lets Update end a run that doesn't loop
 * once its time reaches the duration.
 */
#include "engine/ui/ImageEffect.h"

#include "engine/math/Mathf.h"

namespace engine
{

void ImageEffect::Update()
{
    if (!isPlaying())
        return;
    Advance();
    if (!loop() && time() >= duration())
        EndRun(true);
}

void ImageEffect::Play()
{
    BeginRun();
}

void ImageEffect::Stop()
{
    EndRun(true);
}

void ImageEffect::Clear()
{
    EndRun(false);
}

float ImageEffect::normalizedTime() const
{
    if (loop())
        return 0.0f;
    // Avoids dividing by zero: a running effect reads as 0, an idle one as 1.
    if (duration() <= 0.0f)
        return isPlaying() ? 0.0f : 1.0f;
    return Mathf::Clamp01(time() / duration());
}

void ImageEffect::SetIntensity(float value)
{
    _intensity = ClampUnit(value);
}

}
