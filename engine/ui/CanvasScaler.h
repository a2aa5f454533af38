#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

namespace engine
{

/// Sets the scale factor of the root canvas on its object from the screen size.
/// The value is computed whenever the canvas reads it, so it follows Screen at once.
class CanvasScaler final : public Behaviour
{
public:
    enum class ScaleMode
    {
        /// The canvas uses scaleFactor() as given.
        ConstantPixelSize,
        /// The canvas scales so the reference resolution maps onto the screen.
        ScaleWithScreenSize,
    };

    enum class ScreenMatchMode
    {
        /// Blends matching the width (0) and the height (1) by matchWidthOrHeight, in log space,
        /// so 0.5 between a 2x and a 0.5x screen gives 1.
        MatchWidthOrHeight,
        /// The smaller of the two ratios: the reference area fits inside the screen.
        Expand,
        /// The larger ratio: the screen fits inside the reference area.
        Shrink,
    };

    void Awake() override;

    ScaleMode uiScaleMode() const { return _scaleMode; }
    void SetUiScaleMode(ScaleMode mode) { _scaleMode = mode; }
    /// Constant pixel size only.
    float scaleFactor() const { return _scaleFactor; }
    void SetScaleFactor(float value);
    Vector2 referenceResolution() const { return _referenceResolution; }
    /// Components below 1e-5 are raised to it.
    void SetReferenceResolution(Vector2 value);
    ScreenMatchMode screenMatchMode() const { return _matchMode; }
    void SetScreenMatchMode(ScreenMatchMode mode) { _matchMode = mode; }
    float matchWidthOrHeight() const { return _match; }
    /// Clamped to 0..1.
    void SetMatchWidthOrHeight(float value);

    /// The scale factor for the current Screen size.
    float ComputeScaleFactor() const;

private:
    ScaleMode _scaleMode = ScaleMode::ConstantPixelSize;
    float _scaleFactor = 1.0f;
    Vector2 _referenceResolution{800.0f, 600.0f};
    ScreenMatchMode _matchMode = ScreenMatchMode::MatchWidthOrHeight;
    float _match = 0.0f;
};

}
