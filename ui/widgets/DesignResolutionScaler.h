#pragma once

#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine
{
class Canvas;
class CanvasScaler;
class RectTransform;
}

namespace snowsling
{

/// How a DesignResolutionScaler shrinks its block.
enum class ScalingMode
{
    /// Fits a layout designed at `_designTargetResolution` into the parent, never scaling up.
    DesignResolutionFit = 0,
    /// Shrinks linearly from scale 1 to `_minScale` as the parent's aspect ratio goes from
    /// `_shrinkStartAspect` to `_shrinkEndAspect`.
    AspectRangeShrink = 1,
};

/// What a scaling pass worked out.
struct CanvasInfo
{
    engine::Vector2 CanvasScalerReferenceResolution;
    /// The parent rectangle's size, in canvas units.
    engine::Vector2 AvailableResolution;
    float CompositionScale = 1.0f;
};

/// Shrinks a block of the interface so that a layout designed for one portrait resolution fits
/// on screens that are wider or shorter. It controls its rectangle's scale (and, in
/// AspectRangeShrink mode with `_keepParentSize`, its anchors, pivot, size and position, so the
/// shrunk block still covers its parent) only while enabled: disabling hands the rectangle back
/// as authored. Acts when enabled, at its first frame, and when its rectangle's size changes.
///
/// A pass that cannot work out a scale leaves the rectangle as it was; the first-frame pass
/// logs "[DesignResolutionScaler] <failure>" once per distinct failure.
class DesignResolutionScaler : public engine::Behaviour
{
public:
    static constexpr const char* kNoCanvas = "No Canvas found in parents.";
    static constexpr const char* kParentNotRect = "Parent must be a RectTransform.";
    static constexpr const char* kParentNotPositive =
        "Available parent resolution must contain positive values.";
    static constexpr const char* kTargetNotPositive =
        "Design Target Resolution must have positive X and Y values.";
    static constexpr const char* kNoCanvasScaler = "Canvas has no CanvasScaler.";
    static constexpr const char* kNotScaleWithScreenSize = "CanvasScaler must use Scale With Screen Size.";
    static constexpr const char* kNotExpand = "CanvasScaler must use the Expand screen match mode.";
    static constexpr const char* kFitNotPositive =
        "Canvas, target, and available parent resolutions must contain positive values.";

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    engine::Vector2 DesignTargetResolution() const { return _designTargetResolution; }
    /// The failure of the last pass, empty after a success.
    const std::string& lastValidationError() const { return _lastValidationError; }
    /// True while it controls its rectangle.
    bool isDriving() const { return _isDriving; }

    // Editor data.
    ScalingMode _scalingMode = ScalingMode::DesignResolutionFit;
    /// Whole pixels.
    engine::Vector2 _designTargetResolution{886.0f, 1920.0f};
    bool _skipNearestParentCanvas = false;
    float _shrinkStartAspect = 0.5f;
    float _shrinkEndAspect = 0.75f;
    float _minScale = 0.8f;
    bool _keepParentSize = true;

private:
    struct InfoOrFailure
    {
        std::optional<CanvasInfo> info;
        std::string failure;
    };

    void Capture();
    void FindCanvas();
    InfoOrFailure ComputeCanvasInfo();
    void ApplyScale(bool report);
    void OnRectSizeChanged();

    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Ref<engine::Canvas> _parentCanvas;
    engine::Ref<engine::CanvasScaler> _canvasScaler;
    engine::Vector3 _authoredLocalScale = engine::Vector3::one;
    bool _authoredScaleCaptured = false;
    std::string _lastValidationError;
    std::string _lastReportedError;
    bool _isApplying = false;
    bool _isDriving = false;
    engine::Connection _sizeChanged;
};

}
