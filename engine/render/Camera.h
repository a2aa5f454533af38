#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Signal.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Texture.h"
#include "engine/render/ViewRay.h"

namespace engine
{

enum class CameraClearFlags
{
    Skybox,
    SolidColor,
    Depth,
    Nothing
};

/// A view into the scene, in the engine's left-handed frame: the camera looks along its
/// transform's +z with +y up; its scale is ignored.
///
/// Screen points are pixels from the bottom-left corner of the camera's pixel area, with z
/// the distance in front of the camera along its forward axis (world units). Viewport
/// points are the same with x and y normalised to 0..1. The pixel area is the target
/// texture's size, or else the screen size set with SetPixelSize (1080 x 1920 by default;
/// the host forwards the real screen size).
class Camera final : public Behaviour
{
public:
    static constexpr int kDefaultPixelWidth = 1080;
    static constexpr int kDefaultPixelHeight = 1920;

    /// The first enabled camera, in the order they were enabled, whose object is tagged
    /// "MainCamera"; null when there is none.
    static Camera* main();
    /// Enabled cameras in the order they were enabled.
    static const std::vector<Camera*>& allCameras();
    static int allCamerasCount() { return static_cast<int>(allCameras().size()); }

    /// Raised for each enabled camera at the render stage of every frame, just before it
    /// would draw (cameras by ascending depth). Cleared by ResetAllStatics.
    static Signal<Camera&>& onBeginRendering();

    /// The screen size cameras without a target texture draw to; sizes below 1 become 1.
    static void SetPixelSize(int width, int height);
    static int screenWidth();
    static int screenHeight();

    /// Vertical field of view in degrees, kept within 0.00001..179.
    float fieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees);
    float nearClipPlane() const { return _nearClipPlane; }
    void SetNearClipPlane(float distance) { _nearClipPlane = distance; }
    float farClipPlane() const { return _farClipPlane; }
    void SetFarClipPlane(float distance) { _farClipPlane = distance; }
    bool orthographic() const { return _orthographic; }
    void SetOrthographic(bool value) { _orthographic = value; }
    /// Half the view's height in world units, for orthographic cameras.
    float orthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float value) { _orthographicSize = value; }

    /// Width over height: of the pixel area unless SetAspect fixed it.
    float aspect() const;
    void SetAspect(float value) { _aspectOverride = value > 0.0f ? value : 0.0f; }
    void ResetAspect() { _aspectOverride = 0.0f; }
    int pixelWidth() const;
    int pixelHeight() const;

    /// Cameras draw by ascending depth.
    float depth() const { return _depth; }
    void SetDepth(float value) { _depth = value; }
    int cullingMask() const { return _cullingMask; }
    void SetCullingMask(int mask) { _cullingMask = mask; }
    CameraClearFlags clearFlags() const { return _clearFlags; }
    void SetClearFlags(CameraClearFlags flags) { _clearFlags = flags; }
    const Color& backgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(const Color& color) { _backgroundColor = color; }
    /// Null: the camera draws to the screen.
    const std::shared_ptr<Texture>& targetTexture() const { return _targetTexture; }
    void SetTargetTexture(std::shared_ptr<Texture> texture) { _targetTexture = std::move(texture); }

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    /// The ray through a screen point (z ignored), starting on the near plane.
    ViewRay ScreenPointToRay(const Vector3& screen) const;
    ViewRay ViewportPointToRay(const Vector3& viewport) const;

    /// Whether a world-space box reaches into the view volume between the near and far
    /// planes (a pyramid, or a box when orthographic). Conservative as culling is: a box is
    /// out only when all its corners lie beyond one plane, so a box just off a corner of the
    /// view may count as in. Points on a plane count as in.
    bool IsInView(const Bounds& worldBounds) const;
    /// Whether the culling mask holds `layer` (0..31).
    bool DrawsLayer(int layer) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    Vector2 HalfExtentsAtUnitDepth() const;

    float _fieldOfView = 60.0f;
    float _nearClipPlane = 0.3f;
    float _farClipPlane = 1000.0f;
    bool _orthographic = false;
    float _orthographicSize = 5.0f;
    float _aspectOverride = 0.0f;
    float _depth = 0.0f;
    int _cullingMask = -1;
    CameraClearFlags _clearFlags = CameraClearFlags::Skybox;
    Color _backgroundColor{0.19f, 0.3f, 0.47f, 0.0f};
    std::shared_ptr<Texture> _targetTexture;
};

}
