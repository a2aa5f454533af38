/*
 * Turns the screen size into a canvas scale factor, or returns the fixed factor in constant pixel
 * size mode. ComputeScaleFactor reads Screen afresh on each call, so a resize needs no update
 * step.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/text/Format.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace engine
{

void CanvasScaler::Awake()
{
    RectTransform::Of(gameObject());
}

void CanvasScaler::SetScaleFactor(float value)
{
    // Written as a negation so that NaN is refused too; a refused value leaves the previous factor
    // in place.
    if (!(value > 0.0f))
    {
        Debug::LogWarning(Format("CanvasScaler scale factor must be above 0, got {0}", value));
        return;
    }
    _scaleFactor = value;
}

void CanvasScaler::SetReferenceResolution(Vector2 value)
{
    constexpr float kMinimum = 1e-5f;
    // Zero and negative components are raised because ComputeScaleFactor divides by them.
    _referenceResolution = Vector2(std::max(value.x, kMinimum), std::max(value.y, kMinimum));
}

void CanvasScaler::SetMatchWidthOrHeight(float value)
{
    _match = Mathf::Clamp01(value);
}

float CanvasScaler::ComputeScaleFactor() const
{
    if (_scaleMode == ScaleMode::ConstantPixelSize)
        return _scaleFactor;
    const float widthRatio = static_cast<float>(Screen::width()) / _referenceResolution.x;
    const float heightRatio = static_cast<float>(Screen::height()) / _referenceResolution.y;
    switch (_matchMode)
    {
    case ScreenMatchMode::Expand:
        return std::min(widthRatio, heightRatio);
    case ScreenMatchMode::Shrink:
        return std::max(widthRatio, heightRatio);
    case ScreenMatchMode::MatchWidthOrHeight:
        break;
    }
    // Blending in log space keeps the result symmetric: half-way between a screen twice as
    // wide and one half as high is a factor of 1, not 1.25.
    const float logWidth = std::log2(widthRatio);
    const float logHeight = std::log2(heightRatio);
    // For a 3200x600 screen and an 800x600 reference the ratios are 4 and 1, their logs 2 and 0; a
    // match of 0.5 gives 1, so the factor is 2.
    return std::exp2(Mathf::LerpUnclamped(logWidth, logHeight, _match));
}

}
