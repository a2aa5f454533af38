#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine
{

class Canvas;
class GameObject;

/// The 2D layout box of a UI node, added next to its Transform. The Transform keeps the
/// hierarchy (parent, children, sibling order), the rotation (about the view axis as a rule)
/// and the scale; the box's position comes from here: its anchors in the parent's rect, its
/// pivot, anchoredPosition and sizeDelta. The Transform's localPosition is not used by UI nodes.
///
/// Geometry is computed on every read from the parent chain, so rect() and the corners are
/// never stale. The layout controllers (layout groups, content size fitters) are what waits:
/// they run in the layout pass (see LayoutRebuilder), which also raises sizeChanged.
///
/// Units: rect() is in the node's own canvas units. Under a screen-space canvas world space is
/// screen pixels (origin at the bottom-left, y up): the root canvas maps its units to pixels by
/// its scale factor, and its rect is driven: the whole screen, size = screen size /
/// scaleFactor, whatever its anchors and sizeDelta say. A world-space root canvas's rect is its
/// sizeDelta around its pivot, placed in the 3D world by its Transform (position, rotation,
/// scale; anchors and anchoredPosition unused); the nodes below it are laid out as usual. A node whose parent
/// has no RectTransform and that is not a canvas is laid out in a zero-size parent rect at its Transform
/// parent's origin.
class RectTransform final : public Component
{
public:
    enum class Axis
    {
        Horizontal = 0,
        Vertical = 1,
    };

    enum class Edge
    {
        Left,
        Right,
        Top,
        Bottom,
    };

    /// The object's RectTransform, added if missing.
    static RectTransform& Of(GameObject& gameObject);

    Vector2 anchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vector2 value) { _anchorMin = value; }
    Vector2 anchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vector2 value) { _anchorMax = value; }
    /// The normalised point of the rect that it rotates and scales about (0..1 per axis).
    Vector2 pivot() const { return _pivot; }
    void SetPivot(Vector2 value) { _pivot = value; }
    /// The pivot's offset from the anchor reference point (the anchors' box, lerped by the pivot).
    Vector2 anchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(Vector2 value) { _anchoredPosition = value; }
    /// The size minus the size of the anchors' box: the size itself when both anchors meet.
    Vector2 sizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vector2 value) { _sizeDelta = value; }
    /// The lower-left corner's offset from the lower-left anchor.
    Vector2 offsetMin() const;
    /// Moves the lower-left corner only; the upper-right corner stays.
    void SetOffsetMin(Vector2 value);
    /// The upper-right corner's offset from the upper-right anchor.
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 value);

    /// The box in its own units relative to its pivot: position = -pivot * size.
    Rect rect() const;
    /// The parent UI node, or null for a root canvas or a node without one.
    RectTransform* parentRect() const;
    /// The nearest Canvas on this object or above, or null.
    Canvas* canvas() const;

    /// Local (own units, relative to the pivot) to world: screen pixels under a screen-space
    /// canvas, the 3D world under a world-space one.
    Matrix4x4 localToWorldMatrix() const;
    /// Local to the drawing plane of the root canvas: screen pixels under a screen-space canvas
    /// (the same as localToWorldMatrix), the root canvas's own units under a world-space one.
    /// Drawing and clipping work in this plane.
    Matrix4x4 localToCanvasPlaneMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vector3 TransformPoint(const Vector3& localPoint) const;
    Vector3 InverseTransformPoint(const Vector3& worldPoint) const;
    /// The pivot in world space (screen pixels under a screen-space canvas).
    Vector3 position() const { return TransformPoint(Vector3::zero); }
    /// Moves the pivot to `worldPosition` through anchoredPosition (x, y) and the Transform's
    /// local z (depth); anchors, pivot and size stay. A world-space root canvas moves its
    /// Transform; a screen-space root canvas is placed by the screen and ignores it.
    void SetPosition(const Vector3& worldPosition);

    /// Corners in own units: bottom-left, top-left, top-right, bottom-right.
    void GetLocalCorners(std::array<Vector3, 4>& corners) const;
    /// The same corners in world space (screen pixels under a screen-space canvas).
    void GetWorldCorners(std::array<Vector3, 4>& corners) const;
    /// The same corners in the root canvas's drawing plane (see localToCanvasPlaneMatrix).
    void GetCanvasPlaneCorners(std::array<Vector3, 4>& corners) const;

    /// Sets the size along one axis without moving the anchors (sizeDelta absorbs it).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    /// Anchors to one edge of the parent and places the box `inset` from it with `size`.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    /// Raised in the layout pass when rect().size differs from the size seen at the last
    /// pass. The first pass that sees the node only records its size. A handler that throws
    /// is logged (the handlers after it on this node are skipped) and the pass goes on.
    Signal<Vector2>& sizeChanged() { return _sizeChanged; }

private:
    friend struct LayoutRebuilder;
    friend struct RectTransformUtility;

    /// The layout pass's bookkeeping for sizeChanged: true when `size` differs from the last
    /// size seen.
    bool CheckSizeChanged(Vector2 size);

    struct Geometry
    {
        Rect rect;
        Matrix4x4 toWorld;
        /// Under a world-space root canvas.
        bool worldSpace = false;
    };

    /// The parent's rect, or a zero rect at the origin when there is no UI parent.
    Rect ParentRectOrZero() const;
    /// This object's Canvas when it is a root canvas, else null.
    const Canvas* RootCanvasHere() const;
    /// The parent UI node, given whether this one is a root canvas.
    RectTransform* ParentRectFor(const Canvas* rootHere) const;
    /// rect() given the parent's rect (Rect::zero without a UI parent).
    Rect RectFromParent(const Rect& parent) const;
    Vector2 LocalPositionIn(const Rect& parent) const;
    /// Rect and local-to-world matrix in one walk up the tree; with inCanvasPlane, a world-space
    /// root canvas contributes no placement (see localToCanvasPlaneMatrix).
    Geometry ComputeGeometry(bool inCanvasPlane) const;
    /// The geometry this node is laid out in: its UI parent's, or a zero rect at its Transform
    /// parent's origin. Only for nodes that are not root canvases.
    Geometry ParentGeometry(const Canvas* rootHere, bool inCanvasPlane) const;
    static void CornersOf(const Geometry& geometry, std::array<Vector3, 4>& corners);

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _anchoredPosition = Vector2::zero;
    Vector2 _sizeDelta{100.0f, 100.0f};
    Vector2 _lastSize = Vector2::zero;
    bool _sizeSeen = false;
    Signal<Vector2> _sizeChanged;
};

}
