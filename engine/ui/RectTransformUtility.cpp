#include "engine/ui/RectTransformUtility.h"

#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace engine
{

std::optional<Vector2> RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                                                Vector2 screenPoint)
{
    // Intersect the view ray (along +z through the point) with the box's plane, then map the
    // hit into the box's own space; an unrotated box makes this a plain inverse transform.
    const RectTransform::Geometry geometry = rect.ComputeGeometry(false);
    // A world-space canvas is seen through a camera the UI layer does not know.
    if (geometry.worldSpace)
        return std::nullopt;
    const Matrix4x4& toWorld = geometry.toWorld;
    const Vector3 origin = toWorld.MultiplyPoint3x4(Vector3::zero);
    const Vector3 normal =
        Vector3::Cross(toWorld.MultiplyVector(Vector3::right), toWorld.MultiplyVector(Vector3::up));
    const float facing = normal.z;
    if (Mathf::Abs(facing) < 1e-6f * normal.magnitude() || normal.sqrMagnitude() == 0.0f)
        return std::nullopt;
    const Vector3 start(screenPoint.x, screenPoint.y, 0.0f);
    const float distance = Vector3::Dot(origin - start, normal) / facing;
    const Vector3 hit = start + Vector3(0.0f, 0.0f, distance);
    const Vector3 local = toWorld.inverse().MultiplyPoint3x4(hit);
    return Vector2(local.x, local.y);
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint)
{
    const std::optional<Vector2> local = ScreenPointToLocalPointInRectangle(rect, screenPoint);
    return local.has_value() && rect.rect().Contains(*local);
}

}
