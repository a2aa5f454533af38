/*
 * Converts points between world, viewport and screen space, builds view rays, tests boxes against
 * the view volume, and joins or leaves the RenderSystem list as a camera is enabled or disabled.
 * Screen conversions go through the viewport ones, and those share HalfExtentsAtUnitDepth with the
 * box test, so projection and culling describe the same view. The screen size and the rendering
 * signal live in one process-wide state used by all cameras; a target texture's size takes
 * precedence over that screen size.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderSystem.h"

namespace engine
{

namespace
{

struct CameraStatics
{
    Signal<Camera&> onBeginRendering;
    int screenWidth = Camera::kDefaultPixelWidth;
    int screenHeight = Camera::kDefaultPixelHeight;
};

// The notice is cleared in place, not replaced, so a held reference to it stays valid.
ProcessState<CameraStatics> g_cameras{[](CameraStatics& cameras) {
    cameras.onBeginRendering.Clear();
    cameras.screenWidth = Camera::kDefaultPixelWidth;
    cameras.screenHeight = Camera::kDefaultPixelHeight;
}};

// A point on the camera plane has no perspective; divide by a tiny depth instead of zero.
constexpr float kMinDepth = 1e-7f;

float SafeDepth(float z)
{
    // The sign survives, so a point just behind the camera plane still projects as behind it:
    // -1e-9 becomes -1e-7, while 0 becomes 1e-7.
    if (std::fabs(z) >= kMinDepth)
        return z;
    return z < 0.0f ? -kMinDepth : kMinDepth;
}

}

Camera* Camera::main()
{
    for (Camera* camera : RenderSystem::cameras())
    {
        if (camera->IsAlive() && camera->CompareTag("MainCamera"))
            return camera;
    }
    return nullptr;
}

const std::vector<Camera*>& Camera::allCameras()
{
    return RenderSystem::cameras();
}

Signal<Camera&>& Camera::onBeginRendering()
{
    return g_cameras->onBeginRendering;
}

void Camera::SetPixelSize(int width, int height)
{
    // At least one pixel each way, because aspect and ScreenToViewportPoint divide by these sizes.
    g_cameras->screenWidth = std::max(width, 1);
    g_cameras->screenHeight = std::max(height, 1);
}

int Camera::screenWidth()
{
    return g_cameras->screenWidth;
}
int Camera::screenHeight()
{
    return g_cameras->screenHeight;
}

void Camera::SetFieldOfView(float degrees)
{
    // At 180 degrees the tangent of the half angle has no finite value, and at 0 the view has no
    // extent for WorldToViewportPoint to divide by.
    _fieldOfView = Mathf::Clamp(degrees, 0.00001f, 179.0f);
}

float Camera::aspect() const
{
    // Zero means no override; SetAspect stores zero for any value that is not positive.
    if (_aspectOverride > 0.0f)
        return _aspectOverride;
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

int Camera::pixelWidth() const
{
    return _targetTexture ? _targetTexture->width() : g_cameras->screenWidth;
}
int Camera::pixelHeight() const
{
    return _targetTexture ? _targetTexture->height() : g_cameras->screenHeight;
}

Vector2 Camera::HalfExtentsAtUnitDepth() const
{
    // For a perspective view this is the half height one unit ahead, to be scaled by depth; for an
    // orthographic one it holds at every depth. With 60 degrees and 1080 x 1920 pixels it is
    // tan(30°) = 0.577 high and 0.577 * 0.5625 = 0.325 wide.
    const float halfHeight =
        _orthographic ? _orthographicSize : std::tan(_fieldOfView * 0.5f * Mathf::Deg2Rad);
    return {halfHeight * aspect(), halfHeight};
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const
{
    const Transform& t = transform();
    const Vector3 local = Quaternion::Inverse(t.rotation()) * (world - t.position());
    const Vector2 half = HalfExtentsAtUnitDepth();
    // Behind a perspective camera the negative depth mirrors x and y, so a result can fall within
    // 0..1 and still be out of sight; callers tell by the sign of z.
    const float scale = _orthographic ? 1.0f : SafeDepth(local.z);
    return {0.5f + 0.5f * local.x / (scale * half.x), 0.5f + 0.5f * local.y / (scale * half.y), local.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const
{
    const Vector2 half = HalfExtentsAtUnitDepth();
    // The depth is used as given: with z 0 every perspective viewport point maps to the camera's
    // own position.
    const float scale = _orthographic ? 1.0f : viewport.z;
    const Vector3 local{(viewport.x * 2.0f - 1.0f) * half.x * scale,
                        (viewport.y * 2.0f - 1.0f) * half.y * scale, viewport.z};
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const
{
    return {screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight()),
            screen.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const
{
    return {viewport.x * static_cast<float>(pixelWidth()), viewport.y * static_cast<float>(pixelHeight()),
            viewport.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const
{
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const
{
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

ViewRay Camera::ViewportPointToRay(const Vector3& viewport) const
{
    // The start is on the near plane in both modes. Orthographic rays are parallel, so there only
    // the start depends on the viewport point.
    const Vector3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, _nearClipPlane});
    if (_orthographic)
        return {onNear, transform().forward()};
    // Through the eye: the direction does not depend on the near distance.
    const Vector3 atUnit = ViewportToWorldPoint({viewport.x, viewport.y, 1.0f});
    return {onNear, (atUnit - transform().position()).normalized()};
}

ViewRay Camera::ScreenPointToRay(const Vector3& screen) const
{
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

bool Camera::IsInView(const Bounds& worldBounds) const
{
    const Transform& t = transform();
    const Quaternion toLocal = Quaternion::Inverse(t.rotation());
    const Vector3 eye = t.position();
    const Vector3 e = worldBounds.extents;
    std::array<Vector3, 8> corners;
    for (std::size_t i = 0; i < corners.size(); ++i)
    {
        // The low three bits of i choose the signs: i = 5 (binary 101) gives +x, -y, +z.
        const Vector3 offset{(i & 1) != 0 ? e.x : -e.x, (i & 2) != 0 ? e.y : -e.y, (i & 4) != 0 ? e.z : -e.z};
        corners[i] = toLocal * (worldBounds.center + offset - eye);
    }
    const auto outside = [&](auto inside) { return std::none_of(corners.begin(), corners.end(), inside); };
    if (outside([&](const Vector3& p) { return p.z >= _nearClipPlane; }) ||
        outside([&](const Vector3& p) { return p.z <= _farClipPlane; }))
        return false;
    // The side planes: half the view's width and height, at unit depth for a perspective view.
    const Vector2 half = HalfExtentsAtUnitDepth();
    // Scaling the limit by depth, rather than dividing the corner by it, needs no special case for
    // corners at or behind the eye. With half.x 0.325, a corner at depth 10 is compared with 3.25.
    const auto reach = [&](const Vector3& p, float extent) { return _orthographic ? extent : extent * p.z; };
    return !outside([&](const Vector3& p) { return p.x >= -reach(p, half.x); }) &&
           !outside([&](const Vector3& p) { return p.x <= reach(p, half.x); }) &&
           !outside([&](const Vector3& p) { return p.y >= -reach(p, half.y); }) &&
           !outside([&](const Vector3& p) { return p.y <= reach(p, half.y); });
}

bool Camera::DrawsLayer(int layer) const
{
    // Shifting a 32-bit value by a negative amount or by 32 and more is undefined, so such layers
    // are rejected before the shift.
    if (layer < 0 || layer >= 32)
        return false;
    return (static_cast<std::uint32_t>(_cullingMask) & (1u << static_cast<unsigned>(layer))) != 0;
}

void Camera::OnEnable()
{
    RenderSystem::Add(*this);
}

void Camera::OnDisable()
{
    RenderSystem::Remove(*this);
}

}
