#pragma once

#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace engine
{

/// A scroll view: moves its content inside its viewport by dragging and scrolling, with
/// inertia after a drag and a clamped or elastic edge.
///
/// Bounds are compared in the viewport's units (its rect, the content's corners brought into
/// it); the content moves by its anchoredPosition, so the content should be a child of the
/// viewport (any units work, the move is converted into the content's parent units). Content
/// smaller than the viewport counts as viewport-sized, placed by the content's pivot.
/// Dragging follows the pointer exactly from where it was pressed. Motion (inertia, the
/// elastic return, Clamped clamping) runs in LateUpdate on unscaled time.
class ScrollRect final : public Behaviour,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IScrollHandler
{
public:
    enum class MovementType
    {
        /// No limit.
        Unrestricted,
        /// May go past the edges while dragged, then springs back over `elasticity` seconds.
        Elastic,
        /// Never past the edges.
        Clamped,
    };

    using ScrollRectEvent = UiEvent<Vector2>;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    RectTransform* content() const { return _content.TryGet(); }
    void SetContent(RectTransform* value) { _content = value; }
    /// The viewport; this node's own rect when none is set.
    RectTransform& viewport() const;
    void SetViewport(RectTransform* value) { _viewport = value; }

    bool horizontal() const { return _horizontal; }
    void SetHorizontal(bool value) { _horizontal = value; }
    bool vertical() const { return _vertical; }
    void SetVertical(bool value) { _vertical = value; }
    MovementType movementType() const { return _movementType; }
    void SetMovementType(MovementType value) { _movementType = value; }
    /// Seconds of the elastic return (default 0.1).
    float elasticity() const { return _elasticity; }
    void SetElasticity(float value) { _elasticity = value; }
    bool inertia() const { return _inertia; }
    void SetInertia(bool value) { _inertia = value; }
    /// Fraction of the velocity kept after one second of inertia (default 0.135).
    float decelerationRate() const { return _decelerationRate; }
    void SetDecelerationRate(float value) { _decelerationRate = value; }
    /// Viewport units per scroll step (default 1). A scroll with scrollDelta.y > 0 shows more of
    /// the content's top (x > 0: more of its right).
    float scrollSensitivity() const { return _scrollSensitivity; }
    void SetScrollSensitivity(float value) { _scrollSensitivity = value; }

    /// Viewport units per second.
    Vector2 velocity() const { return _velocity; }
    void SetVelocity(Vector2 value) { _velocity = value; }
    /// Ends inertia and elastic motion at once (the content stays where it is).
    void StopMovement() { _velocity = Vector2::zero; }
    bool dragging() const { return _dragging; }

    /// 0 left … 1 right. Content that fits the viewport reads 0 (or 1 once moved left of it).
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);
    /// 0 bottom … 1 top: 1 shows the content's top edge at the viewport's top edge. Content
    /// that fits the viewport reads 0, or 1 when its bottom is above the viewport's bottom.
    /// Setting moves the content at once (values outside 0..1 overscroll).
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);
    Vector2 normalizedPosition() const
    {
        return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
    }
    void SetNormalizedPosition(Vector2 value);

    /// Raised in LateUpdate with normalizedPosition when the content or the bounds moved.
    ScrollRectEvent& onValueChanged() { return _onValueChanged; }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

private:
    struct Bounds
    {
        Vector2 min;
        Vector2 max;
        Vector2 size() const { return max - min; }
    };

    Rect ViewRect() const;
    Bounds ContentBounds() const;
    /// How far the content must move (viewport units) to be back inside, after moving by `delta`.
    Vector2 CalculateOffset(Vector2 delta) const;
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(float value, int axis);
    /// Viewport units to the content's parent units (a vector, not a point).
    Vector2 ViewToContentParent(Vector2 viewVector) const;
    Vector2 ContentParentToView(Vector2 parentVector) const;
    std::optional<Vector2> ViewLocalPoint(Vector2 screenPoint) const;
    /// The content's anchoredPosition in viewport units; all motion is worked out in these.
    Vector2 ContentViewPosition() const;
    /// Moves the content there (only along the enabled axes unless allAxes).
    void SetContentViewPosition(Vector2 position, bool allAxes = false);
    bool CanDrag(const PointerEventData& eventData) const;

    Ref<RectTransform> _content;
    Ref<RectTransform> _viewport;
    ScrollRectEvent _onValueChanged;
    Vector2 _velocity = Vector2::zero;
    Vector2 _pointerStartLocal = Vector2::zero;
    Vector2 _contentStartPosition = Vector2::zero;
    Vector2 _prevPosition = Vector2::zero;
    Bounds _prevContentBounds;
    Rect _prevViewRect;
    MovementType _movementType = MovementType::Elastic;
    float _elasticity = 0.1f;
    float _decelerationRate = 0.135f;
    float _scrollSensitivity = 1.0f;
    bool _horizontal = true;
    bool _vertical = true;
    bool _inertia = true;
    bool _dragging = false;
    bool _hasPrevData = false;
};

}
