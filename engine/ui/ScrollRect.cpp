/*
 * Scrolls a content box behind a viewport by changing the content's anchoredPosition. Drag and
 * wheel handlers move it at once, while LateUpdate springs it back, glides it on and raises the
 * change event. Positions and velocity are kept along the viewport's axes and converted to the
 * content parent's space only when written, so both may sit under different parents.
 * CalculateOffset is the shared edge test: it returns the correction that would close a gap
 * between content and view. A drag records its start in OnBeginDrag, and each OnDrag works from
 * that start rather than from the last event.
 */
#include "engine/ui/ScrollRect.h"

#include <array>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine
{
namespace
{
constexpr float kEpsilon = 0.001f;
/// Below this speed (viewport units per second) motion stops.
constexpr float kMinSpeed = 1.0f;

// Damps a pull past the edge so that it approaches viewSize but does not reach it. With a view of
// 100, pulling 100 too far shows about 35.5: (1 - 1 / 1.55) * 100. The result keeps the sign of
// the pull.
float RubberDelta(float overStretching, float viewSize)
{
    // An empty view would otherwise divide by zero.
    if (viewSize <= 0.0f)
        return 0.0f;
    return (1.0f - (1.0f / ((std::abs(overStretching) * 0.55f / viewSize) + 1.0f))) * viewSize *
           (overStretching < 0.0f ? -1.0f : 1.0f);
}

Vector2 Xy(const Vector3& v)
{
    return {v.x, v.y};
}
}

void ScrollRect::Awake()
{
    RectTransform::Of(gameObject());
}

void ScrollRect::OnEnable()
{
    // The first LateUpdate after enabling then only records its values, so no event or velocity
    // comes from positions stored before the component was disabled.
    _hasPrevData = false;
}

void ScrollRect::OnDisable()
{
    _dragging = false;
    _velocity = Vector2::zero;
}

RectTransform& ScrollRect::viewport() const
{
    if (RectTransform* view = _viewport.TryGet())
        return *view;
    return RectTransform::Of(gameObject());
}

Rect ScrollRect::ViewRect() const
{
    return viewport().rect();
}

ScrollRect::Bounds ScrollRect::ContentBounds() const
{
    RectTransform* c = content();
    const Rect view = ViewRect();
    // Without content the bounds equal the view, so nothing counts as hidden.
    if (c == nullptr)
        return {view.min(), view.max()};
    std::array<Vector3, 4> corners;
    c->GetWorldCorners(corners);
    const RectTransform& viewTransform = viewport();
    // The inverted infinite box lets the first corner set both min and max. All four corners are
    // needed because a rotated content box can have its extremes at any of them.
    Bounds b{Vector2::positiveInfinity, Vector2::negativeInfinity};
    for (const Vector3& corner : corners)
    {
        const Vector2 local = Xy(viewTransform.InverseTransformPoint(corner));
        b.min = Vector2::Min(b.min, local);
        b.max = Vector2::Max(b.max, local);
    }
    // Content smaller than the view counts as view-sized, growing away from its pivot.
    const Vector2 pivot = c->pivot();
    // In a view 100 wide, content 40 wide has an excess of 60. Pivot 0 adds it all to the max
    // side, pivot 0.5 adds 30 to each side. This keeps small content resting at its pivot's side
    // instead of drifting.
    for (int axis = 0; axis < 2; ++axis)
    {
        const float excess = view.size()[axis] - b.size()[axis];
        if (excess > 0.0f)
        {
            b.min[axis] -= excess * pivot[axis];
            b.max[axis] += excess * (1.0f - pivot[axis]);
        }
    }
    return b;
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const
{
    Vector2 offset = Vector2::zero;
    if (_movementType == MovementType::Unrestricted || content() == nullptr)
        return offset;
    Bounds b = ContentBounds();
    const Rect view = ViewRect();
    // The bounds are tested as if the content had already moved by delta, so callers can check a
    // move before making it.
    b.min += delta;
    b.max += delta;
    const bool enabled[2] = {_horizontal, _vertical};
    for (int axis = 0; axis < 2; ++axis)
    {
        if (!enabled[axis])
            continue;
        // With a view from 0 to 100 and content from 20 to 320, minOffset is -20: the content must
        // move back by 20 to cover the view. A positive maxOffset is the same gap at the other
        // end. ContentBounds is at least view-sized, so one correction closes the gap.
        const float minOffset = view.min()[axis] - b.min[axis];
        const float maxOffset = view.max()[axis] - b.max[axis];
        if (minOffset < -kEpsilon)
            offset[axis] = minOffset;
        else if (maxOffset > kEpsilon)
            offset[axis] = maxOffset;
    }
    return offset;
}

Vector2 ScrollRect::ViewToContentParent(Vector2 viewVector) const
{
    RectTransform* c = content();
    RectTransform& view = viewport();
    RectTransform* parent = c != nullptr ? c->parentRect() : nullptr;
    if (parent == &view)
        return viewVector;
    // Converting two points and subtracting them drops the translation, leaving only rotation and
    // scale, as a direction needs.
    const Vector3 a = view.TransformPoint(Vector3::zero);
    const Vector3 b = view.TransformPoint(Vector3(viewVector.x, viewVector.y, 0.0f));
    if (parent == nullptr)
        return Xy(b - a);
    return Xy(parent->InverseTransformPoint(b) - parent->InverseTransformPoint(a));
}

Vector2 ScrollRect::ContentParentToView(Vector2 parentVector) const
{
    RectTransform* c = content();
    RectTransform& view = viewport();
    RectTransform* parent = c != nullptr ? c->parentRect() : nullptr;
    if (parent == &view)
        return parentVector;
    Vector3 a = Vector3::zero;
    Vector3 b(parentVector.x, parentVector.y, 0.0f);
    if (parent != nullptr)
    {
        a = parent->TransformPoint(a);
        b = parent->TransformPoint(b);
    }
    return Xy(view.InverseTransformPoint(b) - view.InverseTransformPoint(a));
}

std::optional<Vector2> ScrollRect::ViewLocalPoint(Vector2 screenPoint) const
{
    return RectTransformUtility::ScreenPointToLocalPointInRectangle(viewport(), screenPoint);
}

Vector2 ScrollRect::ContentViewPosition() const
{
    RectTransform* c = content();
    // This is the anchoredPosition turned into view axes, not the content's place in the view, so
    // it is meaningful only as a difference from another such value.
    return c != nullptr ? ContentParentToView(c->anchoredPosition()) : Vector2::zero;
}

void ScrollRect::SetContentViewPosition(Vector2 position, bool allAxes)
{
    RectTransform* c = content();
    if (c == nullptr)
        return;
    const Vector2 current = ContentViewPosition();
    // A disabled axis keeps its current value, so drag, wheel and inertia cannot move it.
    // SetNormalizedPosition passes allAxes to get past this.
    if (!allAxes && !_horizontal)
        position.x = current.x;
    if (!allAxes && !_vertical)
        position.y = current.y;
    if (position == current)
        return;
    // Only the change is converted and added, so an unchanged axis is not rewritten through a
    // round trip between spaces.
    c->SetAnchoredPosition(c->anchoredPosition() + ViewToContentParent(position - current));
}

float ScrollRect::NormalizedPosition(int axis) const
{
    const Bounds b = ContentBounds();
    const Rect view = ViewRect();
    const float hidden = b.size()[axis] - view.size()[axis];
    // With nothing hidden there is no range to divide by, so the answer is just one end or the
    // other.
    if (hidden <= kEpsilon)
        return view.min()[axis] > b.min[axis] + kEpsilon ? 1.0f : 0.0f;
    // With a view from 0 to 100 and content from -50 to 250, 200 units are hidden and the result
    // is 50 / 200 = 0.25. It is not clamped, so content pulled past an edge reads below 0 or above
    // 1.
    return (view.min()[axis] - b.min[axis]) / hidden;
}

void ScrollRect::SetNormalizedPosition(float value, int axis)
{
    if (content() == nullptr)
        return;
    const Bounds b = ContentBounds();
    const Rect view = ViewRect();
    const float hidden = b.size()[axis] - view.size()[axis];
    // The inverse of NormalizedPosition: 0.25 with 200 hidden units puts the content's min edge 50
    // below the view's.
    const float wantedMin = view.min()[axis] - value * hidden;
    const float delta = wantedMin - b.min[axis];
    if (std::abs(delta) <= 0.0001f)
        return;
    Vector2 position = ContentViewPosition();
    position[axis] += delta;
    SetContentViewPosition(position, true);
    // Leftover speed would carry the content away from the position just set.
    _velocity[axis] = 0.0f;
}

float ScrollRect::horizontalNormalizedPosition() const
{
    return NormalizedPosition(0);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value)
{
    SetNormalizedPosition(value, 0);
}

float ScrollRect::verticalNormalizedPosition() const
{
    return NormalizedPosition(1);
}

void ScrollRect::SetVerticalNormalizedPosition(float value)
{
    SetNormalizedPosition(value, 1);
}

void ScrollRect::SetNormalizedPosition(Vector2 value)
{
    SetNormalizedPosition(value.x, 0);
    SetNormalizedPosition(value.y, 1);
}

bool ScrollRect::CanDrag(const PointerEventData& eventData) const
{
    return eventData.button == PointerEventData::InputButton::Left && isActiveAndEnabled() &&
           content() != nullptr;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData)
{
    if (eventData.button != PointerEventData::InputButton::Left)
        return;
    // Pressing stops content that is still gliding, even if no drag follows.
    _velocity = Vector2::zero;
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData)
{
    if (!CanDrag(eventData))
        return;
    // From the press, not from where the drag threshold was crossed: the content stays under
    // the finger for the whole gesture.
    const std::optional<Vector2> start = ViewLocalPoint(eventData.pressPosition);
    // No local point exists under a world-space canvas or for an edge-on viewport, so the drag
    // does not start there.
    if (!start)
        return;
    _pointerStartLocal = *start;
    _contentStartPosition = ContentViewPosition();
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData)
{
    if (!_dragging || !CanDrag(eventData))
        return;
    const std::optional<Vector2> local = ViewLocalPoint(eventData.position);
    if (!local)
        return;
    Vector2 position = _contentStartPosition + (*local - _pointerStartLocal);
    // CalculateOffset adds its delta to the present bounds, so the target is passed relative to
    // where the content is now.
    const Vector2 offset = CalculateOffset(position - ContentViewPosition());
    position += offset;
    if (_movementType == MovementType::Elastic)
    {
        const Vector2 viewSize = ViewRect().size();
        for (int axis = 0; axis < 2; ++axis)
        {
            // Adding the offset has put the content exactly at the edge; this lets it out again by
            // the damped amount. Pulled 100 too far in a view of 100, it ends about 35.5 past the
            // edge.
            if (offset[axis] != 0.0f)
                position[axis] -= RubberDelta(offset[axis], viewSize[axis]);
        }
    }
    SetContentViewPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData)
{
    if (eventData.button != PointerEventData::InputButton::Left)
        return;
    // The velocity is kept, and LateUpdate uses it for the glide after release.
    _dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData)
{
    if (!isActiveAndEnabled() || content() == nullptr)
        return;
    Vector2 delta = eventData.scrollDelta;
    if (_vertical && !_horizontal)
    {
        // With one axis enabled, the stronger wheel component drives it: a delta of (3, 1) scrolls
        // a vertical-only list by 3.
        if (std::abs(delta.x) > std::abs(delta.y))
            delta.y = delta.x;
        delta.x = 0.0f;
    }
    else if (_horizontal && !_vertical)
    {
        if (std::abs(delta.y) > std::abs(delta.x))
            delta.x = delta.y;
        delta.y = 0.0f;
    }
    Vector2 position = ContentViewPosition() - delta * _scrollSensitivity;
    // Elastic content may pass the edge here; LateUpdate then springs it back.
    if (_movementType == MovementType::Clamped)
        position += CalculateOffset(position - ContentViewPosition());
    SetContentViewPosition(position);
}

void ScrollRect::LateUpdate()
{
    if (content() == nullptr)
        return;
    const float dt = Time::unscaledDeltaTime();
    // Measured before any movement this frame; it decides for each axis whether to spring back or
    // glide.
    const Vector2 offset = CalculateOffset(Vector2::zero);
    if (!_dragging && dt > 0.0f && (offset != Vector2::zero || _velocity != Vector2::zero))
    {
        Vector2 position = ContentViewPosition();
        for (int axis = 0; axis < 2; ++axis)
        {
            if (_movementType == MovementType::Elastic && offset[axis] != 0.0f)
            {
                float speed = _velocity[axis];
                // The target is the edge itself, position plus offset. SmoothDamp updates speed as
                // it runs, so it must be stored back for the next frame.
                position[axis] = Mathf::SmoothDamp(position[axis], position[axis] + offset[axis], speed,
                                                   _elasticity, std::numeric_limits<float>::infinity(), dt);
                if (std::abs(speed) < kMinSpeed)
                    speed = 0.0f;
                _velocity[axis] = speed;
            }
            else if (_inertia)
            {
                // The rate is the share of speed kept per second, so the slowdown does not depend
                // on frame rate: at 0.25, half a second keeps half the speed.
                _velocity[axis] *= std::pow(_decelerationRate, dt);
                if (std::abs(_velocity[axis]) < kMinSpeed)
                    _velocity[axis] = 0.0f;
                position[axis] += _velocity[axis] * dt;
            }
            else
            {
                _velocity[axis] = 0.0f;
            }
        }
        if (_movementType == MovementType::Clamped)
        {
            const Vector2 clamp = CalculateOffset(position - ContentViewPosition());
            position += clamp;
            // Stopped by the edge: no speed left to carry on with.
            for (int axis = 0; axis < 2; ++axis)
            {
                if (clamp[axis] != 0.0f)
                    _velocity[axis] = 0.0f;
            }
        }
        SetContentViewPosition(position);
    }

    const Vector2 position = ContentViewPosition();
    // Needs a position from an earlier frame. Blending by dt * 10 smooths the pointer's jitter: a
    // frame of 0.02 s moves the velocity a fifth of the way to the new reading.
    if (_dragging && _inertia && dt > 0.0f && _hasPrevData)
    {
        const Vector2 newVelocity = (position - _prevPosition) / dt;
        _velocity = Vector2::Lerp(_velocity, newVelocity, dt * 10.0f);
    }

    const Bounds bounds = ContentBounds();
    const Rect view = ViewRect();
    // Compares bounds and view too, so resizing the content or the viewport also raises the event.
    if (!_hasPrevData || position != _prevPosition || bounds.min != _prevContentBounds.min ||
        bounds.max != _prevContentBounds.max || view != _prevViewRect)
    {
        if (_hasPrevData)
            _onValueChanged.Invoke(normalizedPosition());
        // These were sampled before the handlers ran, so if a handler moves the content, the next
        // LateUpdate sees the difference and raises the event again.
        _prevPosition = position;
        _prevContentBounds = bounds;
        _prevViewRect = view;
        _hasPrevData = true;
    }
}

}
