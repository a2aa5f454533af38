/*
 * Turns anchors, pivot, anchoredPosition and sizeDelta into a rect and a matrix by walking up the
 * parents on each read, so most setters only write fields and nothing needs invalidating.
 * ComputeGeometry recurses through ParentGeometry up to a root canvas or the topmost UI node, then
 * composes rect and matrix on the way back down; the matrices and the world and canvas-plane
 * corners come from it. rect() makes a lighter walk for the size alone, so the two must agree on
 * how a root canvas is sized. SetPosition and the sizing setters solve the same equations
 * backwards.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"
#include "engine/ui/detail/ComponentTypes.h"

namespace engine
{
namespace
{
// Each axis has its own factor, because the pivot's x and y can differ.
Vector2 LerpComponents(Vector2 a, Vector2 b, Vector2 t)
{
    return {Mathf::LerpUnclamped(a.x, b.x, t.x), Mathf::LerpUnclamped(a.y, b.y, t.y)};
}

int Index(RectTransform::Axis axis)
{
    // Relies on the Axis values matching the component order of Vector2: 0 is x, 1 is y.
    return static_cast<int>(axis);
}
}

RectTransform& RectTransform::Of(GameObject& gameObject)
{
    if (auto* existing = detail::FindExact<RectTransform>(gameObject))
        return *existing;
    return gameObject.AddComponent<RectTransform>();
}

Vector2 RectTransform::offsetMin() const
{
    return _anchoredPosition - Vector2::Scale(_sizeDelta, _pivot);
}

void RectTransform::SetOffsetMin(Vector2 value)
{
    // With pivot 0.5, sizeDelta 100 and anchoredPosition 0, offsetMin is -50. Setting -30 gives
    // offset 20, sizeDelta 80 and position 10, so offsetMax is still 10 + 40 = 50.
    const Vector2 offset = value - offsetMin();
    _sizeDelta -= offset;
    _anchoredPosition += Vector2::Scale(offset, Vector2::one - _pivot);
}

Vector2 RectTransform::offsetMax() const
{
    return _anchoredPosition + Vector2::Scale(_sizeDelta, Vector2::one - _pivot);
}

void RectTransform::SetOffsetMax(Vector2 value)
{
    const Vector2 offset = value - offsetMax();
    _sizeDelta += offset;
    // The pivot moves by its share of the growth, which keeps the lower-left corner in place:
    // growing by 20 with pivot 0.5 shifts it by 10.
    _anchoredPosition += Vector2::Scale(offset, _pivot);
}

const Canvas* RectTransform::RootCanvasHere() const
{
    const Canvas* canvas = Canvas::Find(gameObject());
    // A nested canvas yields null here, so it is laid out in its parent like an ordinary node.
    return canvas != nullptr && canvas->isRootCanvas() ? canvas : nullptr;
}

RectTransform* RectTransform::ParentRectFor(const Canvas* rootHere) const
{
    Transform* parent = transform().parent();
    // A root canvas ends the walk even when its Transform has a parent with a RectTransform.
    if (parent == nullptr || rootHere != nullptr)
        return nullptr;
    return detail::FindExact<RectTransform>(parent->gameObject());
}

RectTransform* RectTransform::parentRect() const
{
    return ParentRectFor(RootCanvasHere());
}

Canvas* RectTransform::canvas() const
{
    return gameObject().GetComponentInParent<Canvas>(true);
}

Rect RectTransform::ParentRectOrZero() const
{
    const RectTransform* parent = parentRect();
    return parent != nullptr ? parent->rect() : Rect::zero;
}

Rect RectTransform::RectFromParent(const Rect& parent) const
{
    // A parent 400 wide with anchors 0 and 1 and sizeDelta -20 gives a width of 380. With pivot
    // 0.5 the rect then runs from -190 to 190.
    const Vector2 size = Vector2::Scale(parent.size(), _anchorMax - _anchorMin) + _sizeDelta;
    return Rect(-Vector2::Scale(_pivot, size), size);
}

Vector2 RectTransform::LocalPositionIn(const Rect& parent) const
{
    // The pivot also picks the reference point between the anchors. In a parent from -200 to 200
    // with anchors 0.25 and 0.75, pivot 0 refers to -100 and pivot 1 to 100; anchoredPosition is
    // added to that.
    return parent.min() + Vector2::Scale(parent.size(), LerpComponents(_anchorMin, _anchorMax, _pivot)) +
           _anchoredPosition;
}

namespace
{
Vector2 ScreenSize()
{
    return Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}
}

Rect RectTransform::rect() const
{
    const Canvas* root = RootCanvasHere();
    if (root != nullptr && root->renderModeSet() == RenderMode::ScreenSpaceOverlay)
    {
        // A 1080 x 1920 screen at scale factor 2 gives a rect of 540 x 960 units.
        const Vector2 size = ScreenSize() / root->scaleFactor();
        return Rect(-Vector2::Scale(_pivot, size), size);
    }
    // For a world-space root canvas this is null, so the zero parent rect leaves sizeDelta as the
    // whole size.
    const RectTransform* parent = ParentRectFor(root);
    return RectFromParent(parent != nullptr ? parent->rect() : Rect::zero);
}

RectTransform::Geometry RectTransform::ComputeGeometry(bool inCanvasPlane) const
{
    const Canvas* root = RootCanvasHere();
    if (root != nullptr)
    {
        if (root->renderModeSet() == RenderMode::WorldSpace)
        {
            // Its own box in its Transform's space: the Transform places it in the world.
            return {RectFromParent(Rect::zero),
                    inCanvasPlane ? Matrix4x4::identity : transform().localToWorldMatrix(), true};
        }
        const float scale = root->scaleFactor();
        const Vector2 screen = ScreenSize();
        const Vector2 size = screen / scale;
        // The matrix maps the pivot, not the corner, so the translation is the pivot's pixel
        // position. The scale then brings the lower-left corner of the rect to pixel (0, 0).
        const Vector3 position(_pivot.x * screen.x, _pivot.y * screen.y, 0.0f);
        return {Rect(-Vector2::Scale(_pivot, size), size),
                Matrix4x4::TRS(position, Quaternion::identity, Vector3(scale, scale, 1.0f))};
    }
    const Geometry parentGeometry = ParentGeometry(root, inCanvasPlane);
    const Transform& own = transform();
    const Vector2 local = LocalPositionIn(parentGeometry.rect);
    // Only z is read from the Transform's position; x and y come from the anchors. Rotation and
    // scale act about the pivot because it is the local origin.
    const Matrix4x4 localMatrix = Matrix4x4::TRS(Vector3(local.x, local.y, own.localPosition().z),
                                                 own.localRotation(), own.localScale());
    return {RectFromParent(parentGeometry.rect), parentGeometry.toWorld * localMatrix,
            parentGeometry.worldSpace};
}

RectTransform::Geometry RectTransform::ParentGeometry(const Canvas* rootHere, bool inCanvasPlane) const
{
    Geometry parentGeometry{Rect::zero, Matrix4x4::identity};
    // A UI parent supplies both rect and matrix. A plain Transform parent supplies only its
    // matrix, so the anchors collapse onto its origin.
    if (const RectTransform* parent = ParentRectFor(rootHere))
        parentGeometry = parent->ComputeGeometry(inCanvasPlane);
    else if (const Transform* transformParent = transform().parent())
        parentGeometry.toWorld = transformParent->localToWorldMatrix();
    return parentGeometry;
}

void RectTransform::SetPosition(const Vector3& worldPosition)
{
    if (const Canvas* root = RootCanvasHere())
    {
        if (root->renderModeSet() == RenderMode::WorldSpace)
            transform().SetPosition(worldPosition);
        return;
    }
    const Geometry parentGeometry = ParentGeometry(nullptr, false);
    const Vector3 local = parentGeometry.toWorld.inverse().MultiplyPoint3x4(worldPosition);
    // LocalPositionIn already includes the current anchoredPosition, so the difference is the move
    // still needed and the anchors' contribution cancels out.
    _anchoredPosition += Vector2(local.x, local.y) - LocalPositionIn(parentGeometry.rect);
    Vector3 depth = transform().localPosition();
    depth.z = local.z;
    transform().SetLocalPosition(depth);
}

Matrix4x4 RectTransform::localToWorldMatrix() const
{
    return ComputeGeometry(false).toWorld;
}

Matrix4x4 RectTransform::localToCanvasPlaneMatrix() const
{
    return ComputeGeometry(true).toWorld;
}

Vector3 RectTransform::TransformPoint(const Vector3& localPoint) const
{
    return localToWorldMatrix().MultiplyPoint3x4(localPoint);
}

Vector3 RectTransform::InverseTransformPoint(const Vector3& worldPoint) const
{
    return worldToLocalMatrix().MultiplyPoint3x4(worldPoint);
}

void RectTransform::GetLocalCorners(std::array<Vector3, 4>& corners) const
{
    const Rect r = rect();
    corners[0] = Vector3(r.xMin(), r.yMin(), 0.0f);
    corners[1] = Vector3(r.xMin(), r.yMax(), 0.0f);
    corners[2] = Vector3(r.xMax(), r.yMax(), 0.0f);
    corners[3] = Vector3(r.xMax(), r.yMin(), 0.0f);
}

void RectTransform::GetWorldCorners(std::array<Vector3, 4>& corners) const
{
    // Rect and matrix come from the same walk, which avoids climbing the tree once for each.
    CornersOf(ComputeGeometry(false), corners);
}

void RectTransform::GetCanvasPlaneCorners(std::array<Vector3, 4>& corners) const
{
    CornersOf(ComputeGeometry(true), corners);
}

void RectTransform::CornersOf(const Geometry& geometry, std::array<Vector3, 4>& corners)
{
    const Rect& r = geometry.rect;
    corners[0] = geometry.toWorld.MultiplyPoint3x4(Vector3(r.xMin(), r.yMin(), 0.0f));
    corners[1] = geometry.toWorld.MultiplyPoint3x4(Vector3(r.xMin(), r.yMax(), 0.0f));
    corners[2] = geometry.toWorld.MultiplyPoint3x4(Vector3(r.xMax(), r.yMax(), 0.0f));
    corners[3] = geometry.toWorld.MultiplyPoint3x4(Vector3(r.xMax(), r.yMin(), 0.0f));
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size)
{
    const int i = Index(axis);
    const Rect parent = ParentRectOrZero();
    // In a parent 400 wide with anchors 0 and 1, asking for 300 stores a sizeDelta of -100. The
    // result holds for the parent's present size; if the parent grows later, a stretched box grows
    // with it.
    _sizeDelta[i] = size - parent.size()[i] * (_anchorMax[i] - _anchorMin[i]);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size)
{
    const int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    const float anchor = fromEnd ? 1.0f : 0.0f;
    _anchorMin[i] = anchor;
    _anchorMax[i] = anchor;
    _sizeDelta[i] = size;
    // anchoredPosition places the pivot, so the pivot's distance from the edge is added to the
    // inset. With inset 10, size 100 and pivot 0.5, Left gives 60 and Right gives -60.
    _anchoredPosition[i] = fromEnd ? -inset - size * (1.0f - _pivot[i]) : inset + size * _pivot[i];
}

bool RectTransform::CheckSizeChanged(Vector2 size)
{
    if (!_sizeSeen)
    {
        _sizeSeen = true;
        _lastSize = size;
        return false;
    }
    // Differences within the tolerance leave _lastSize alone, so slow drift adds up and is
    // reported once it passes the threshold.
    if (Mathf::Abs(size.x - _lastSize.x) <= 1e-4f && Mathf::Abs(size.y - _lastSize.y) <= 1e-4f)
        return false;
    _lastSize = size;
    return true;
}

}
