/*
 * Works out one shrink factor from the parent's size and applies it to the block's local scale.
 * Each pass runs through ApplyScale, which asks ComputeCanvasInfo for either a scale or a failure
 * text and touches the rectangle only on success. The authored scale is captured before the first
 * pass and is the base for fitting as well as what disabling restores. The canvas and its scaler
 * are looked up again on each pass, so a block moved under another canvas uses the right one.
 */
#include "ui/widgets/DesignResolutionScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace snowsling
{
namespace
{

const engine::Vector2 kCentre(0.5f, 0.5f);

void StretchOverParent(engine::RectTransform& rect, engine::Vector2 anchorMin, engine::Vector2 anchorMax)
{
    rect.SetPivot(kCentre);
    rect.SetAnchorMin(anchorMin);
    rect.SetAnchorMax(anchorMax);
    rect.SetAnchoredPosition(engine::Vector2::zero);
    rect.SetSizeDelta(engine::Vector2::zero);
}

}

void DesignResolutionScaler::Awake()
{
    _rectTransform = &engine::RectTransform::Of(gameObject());
    // The new size is ignored, since the scale depends on the parent's rectangle and is worked out
    // afresh.
    _sizeChanged = _rectTransform->sizeChanged().Connect([this](engine::Vector2) { OnRectSizeChanged(); });
    Capture();
}

void DesignResolutionScaler::Capture()
{
    // The first capture wins: after a pass the local scale holds the shrunk value, and reading it
    // again would shrink the block further at each enable.
    if (_authoredScaleCaptured)
        return;
    const engine::Vector3 scale = transform().localScale();
    // A zero or negative x or y cannot serve as a base to multiply, so the whole scale is then
    // taken as one.
    _authoredLocalScale = scale.x > 0.0f && scale.y > 0.0f ? scale : engine::Vector3::one;
    _authoredScaleCaptured = true;
}

void DesignResolutionScaler::OnEnable()
{
    if (!engine::Application::isPlaying())
        return;
    Capture();
    // Brings the layout up to date first, because the pass reads the parent rectangle's size.
    engine::Canvas::ForceUpdateCanvases();
    ApplyScale(false);
}

void DesignResolutionScaler::Start()
{
    engine::Canvas::ForceUpdateCanvases();
    ApplyScale(true);
}

void DesignResolutionScaler::OnRectSizeChanged()
{
    // Only the aspect mode follows size changes; the fit mode is worked out on enable and at the
    // first frame.
    if (isActiveAndEnabled() && _authoredScaleCaptured && _scalingMode == ScalingMode::AspectRangeShrink)
        ApplyScale(false);
}

void DesignResolutionScaler::OnDisable()
{
    _isDriving = false;
    engine::RectTransform* rect = _rectTransform.TryGet();
    if (!_authoredScaleCaptured || rect == nullptr)
        return;
    transform().SetLocalScale(_authoredLocalScale);
    // Only the scale was captured; the anchors widened by ApplyScale go back to an exact stretch
    // over the parent.
    if (_scalingMode == ScalingMode::AspectRangeShrink && _keepParentSize)
        StretchOverParent(*rect, engine::Vector2::zero, engine::Vector2::one);
}

void DesignResolutionScaler::FindCanvas()
{
    engine::Canvas* found = nullptr;
    // Starts as already skipped when no skip is wanted. The walk begins at this object, so a
    // canvas on the block itself counts as the nearest one.
    bool skipped = !_skipNearestParentCanvas;
    for (engine::Transform* node = &transform(); node != nullptr; node = node->parent())
    {
        engine::Canvas* canvas = node->gameObject().GetComponent<engine::Canvas>();
        if (canvas == nullptr)
            continue;
        if (!skipped)
        {
            skipped = true;
            continue;
        }
        found = canvas;
        break;
    }
    // A cached scaler belongs to the canvas it was found for; with the same canvas it is reused,
    // and a missing one is looked for again.
    if (found != _parentCanvas.TryGet())
        _canvasScaler = nullptr;
    _parentCanvas = found;
    if (found == nullptr || _canvasScaler.TryGet() != nullptr)
        return;
    engine::CanvasScaler* scaler = found->gameObject().GetComponent<engine::CanvasScaler>();
    // A nested canvas may carry no scaler of its own, so the root canvas is asked next.
    if (scaler == nullptr)
        scaler = found->rootCanvas().gameObject().GetComponent<engine::CanvasScaler>();
    _canvasScaler = scaler;
}

DesignResolutionScaler::InfoOrFailure DesignResolutionScaler::ComputeCanvasInfo()
{
    FindCanvas();
    if (_parentCanvas.TryGet() == nullptr)
        return {std::nullopt, kNoCanvas};
    engine::Transform* parent = transform().parent();
    engine::RectTransform* parentRect =
        parent != nullptr ? parent->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    if (parentRect == nullptr)
        return {std::nullopt, kParentNotRect};

    CanvasInfo info;
    info.AvailableResolution = parentRect->rect().size();
    const float w = info.AvailableResolution.x;
    const float h = info.AvailableResolution.y;

    if (_scalingMode == ScalingMode::AspectRangeShrink)
    {
        // Written as a negated comparison so that NaN fails too; it also keeps the division by h
        // below valid.
        if (!(w > 0.0f) || !(h > 0.0f))
            return {std::nullopt, kParentNotPositive};
        const float range = _shrinkEndAspect - _shrinkStartAspect;
        // With the default settings a 1000 by 1600 parent has aspect 0.625, so t is 0.5 and the
        // scale 0.9. Equal start and end aspects would divide by zero, so t stays 0 and the scale
        // 1.
        const float t = range == 0.0f ? 0.0f : std::clamp((w / h - _shrinkStartAspect) / range, 0.0f, 1.0f);
        info.CompositionScale = 1.0f + (_minScale - 1.0f) * t;
        return {info, {}};
    }

    const engine::Vector2 target = _designTargetResolution;
    if (!(target.x > 0.0f) || !(target.y > 0.0f))
        return {std::nullopt, kTargetNotPositive};
    const engine::CanvasScaler* scaler = _canvasScaler.TryGet();
    if (scaler == nullptr)
        return {std::nullopt, kNoCanvasScaler};
    if (scaler->uiScaleMode() != engine::CanvasScaler::ScaleMode::ScaleWithScreenSize)
        return {std::nullopt, kNotScaleWithScreenSize};
    if (scaler->screenMatchMode() != engine::CanvasScaler::ScreenMatchMode::Expand)
        return {std::nullopt, kNotExpand};

    const engine::Vector2 reference = scaler->referenceResolution();
    info.CanvasScalerReferenceResolution = reference;
    if (!(reference.x > 0.0f) || !(reference.y > 0.0f) || !(w > 0.0f) || !(h > 0.0f))
        return {std::nullopt, kFitNotPositive};
    // Converts the parent's canvas units to design units by the smaller of the two axis ratios.
    // For a target of 886 by 1920 and a reference of 443 by 960, k is 2.
    const float k = std::min(target.x / reference.x, target.y / reference.y);
    if (!(k > 0.0f))
        return {std::nullopt, kFitNotPositive};
    // Continuing with k of 2, a 443 by 720 parent gives 1 across and 0.75 down, so the scale is
    // 0.75. The 1 in the list prevents enlarging.
    const float scale = std::min({w * k / target.x, h * k / target.y, 1.0f});
    if (!(scale > 0.0f) || !std::isfinite(scale))
        return {std::nullopt, kFitNotPositive};
    info.CompositionScale = scale;
    return {info, {}};
}

void DesignResolutionScaler::ApplyScale(bool report)
{
    // Changing the rectangle below raises its size notice, which would bring us back here.
    if (_isApplying)
        return;
    _isApplying = true;
    Capture();
    const InfoOrFailure result = ComputeCanvasInfo();
    engine::RectTransform* rect = _rectTransform.TryGet();
    if (result.info && rect != nullptr)
    {
        _lastValidationError.clear();
        _isDriving = true;
        const float s = result.info->CompositionScale;
        if (_scalingMode == ScalingMode::AspectRangeShrink)
        {
            transform().SetLocalScale(engine::Vector3(s, s, 1.0f));
            if (_keepParentSize && s > 0.0f)
            {
                // Anchors spread by 1 / s cancel the shrink: at 0.8 half is 0.625, the anchors run
                // from -0.125 to 1.125, and 1.25 parent sizes times 0.8 cover the parent exactly.
                const float half = 0.5f / s;
                StretchOverParent(*rect, engine::Vector2(0.5f - half, 0.5f - half),
                                  engine::Vector2(0.5f + half, 0.5f + half));
            }
        }
        else
        {
            // Unlike the aspect mode, which sets the scale outright, fitting multiplies the
            // authored one: an authored 2 with a factor of 0.75 becomes 1.5.
            transform().SetLocalScale(
                engine::Vector3(s * _authoredLocalScale.x, s * _authoredLocalScale.y, _authoredLocalScale.z));
        }
    }
    else if (!result.info)
    {
        // Decision: reporting compares with the last failure reported, not the last one seen,
        // so a failure already present when the component was enabled is still logged once by
        // the first-frame pass (comparing with the last seen would never log it).
        if (report && result.failure != _lastReportedError)
        {
            engine::Debug::LogError("[DesignResolutionScaler] " + result.failure);
            _lastReportedError = result.failure;
        }
        _lastValidationError = result.failure;
    }
    _isApplying = false;
}

}
