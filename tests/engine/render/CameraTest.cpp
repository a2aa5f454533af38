/*
 * Checks the projection of cameras, the choice of the main camera and the order in which cameras
 * render. A world point becomes screen pixels or a viewport fraction, both counted from the bottom
 * left, with the depth ahead of the camera as z; the way back goes through the inverse or a ray.
 * The screen size, the main camera and the signal sent before rendering are static and shared by
 * all cameras, and ResetAllStatics restores the size and drops the listeners.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/EngineTest.h"
#include "tests/support/MathAssertions.h"

namespace engine
{
namespace
{

using tests::NearEach;
using CameraTest = tests::EngineTest;

// Puts a camera on an object of its own. The default tag keeps it from being chosen as the main
// camera.
Camera& MakeCamera(const std::string& name, const std::string& tag = "Untagged")
{
    auto& go = GameObject::Create(name);
    go.SetTag(tag);
    return go.AddComponent<Camera>();
}

TEST_F(CameraTest, ProjectsKnownPointsInALeftHandedFrame)
{
    Camera::SetPixelSize(1000, 500);
    Camera& camera = MakeCamera("Camera");
    camera.SetFieldOfView(90.0f); // half-height 1 at depth 1, half-width 2 (aspect 2)
    EXPECT_FLOAT_EQ(camera.aspect(), 2.0f);

    // A point straight ahead lands in the middle of the 1000 x 500 screen, and z keeps its depth
    // of 5.
    EXPECT_TRUE(NearEach(camera.WorldToScreenPoint({0, 0, 5}), {500, 250, 5}, 1e-3f));
    // At depth 1 the view ends at x 2 and y 1, so this is its top-right corner.
    EXPECT_TRUE(NearEach(camera.WorldToScreenPoint({2, 1, 1}), {1000, 500, 1}, 1e-3f));
    // At depth 2 the half-width is 4, so x -2 is halfway to the left edge: 0.5 - 0.25 = 0.25.
    EXPECT_TRUE(NearEach(camera.WorldToViewportPoint({-2, 0, 2}), {0.25f, 0.5f, 2}, 1e-5f));

    // Turned to face +x: a point ahead on +x lands in the middle, one further on +z to the left.
    camera.transform().SetPosition({10, 0, 0});
    camera.transform().SetRotation(Quaternion::Euler(0, 90, 0));
    EXPECT_TRUE(NearEach(camera.WorldToViewportPoint({14, 0, 0}), {0.5f, 0.5f, 4}, 1e-5f));
    EXPECT_LT(camera.WorldToViewportPoint({14, 0, 1}).x, 0.5f);

    camera.SetOrthographic(true);
    camera.SetOrthographicSize(2.0f);
    // The orthographic size is the half-height at any depth, so y 1 of 2 is halfway up from the
    // middle: 0.5 + 0.25 = 0.75.
    EXPECT_TRUE(NearEach(camera.WorldToViewportPoint({13, 1, 0}), {0.5f, 0.75f, 3}, 1e-5f));
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTrip)
{
    struct Case
    {
        bool orthographic;
        Vector3 position;
        Vector3 euler;
    };
    // The poses are the default one, one turned about all three axes, and an orthographic one that
    // looks straight down.
    const Case cases[] = {
        {false, {0, 0, 0}, {0, 0, 0}},
        {false, {3, 12, -8}, {35, -20, 5}},
        {true, {-4, 30, 2}, {90, 0, 0}},
    };
    const Vector3 points[] = {{0, 0, 20}, {5, -3, 40}, {-7, 2, 15}};
    for (const Case& c : cases)
    {
        Camera& camera = MakeCamera("Camera");
        camera.SetOrthographic(c.orthographic);
        camera.transform().SetPosition(c.position);
        camera.transform().SetRotation(Quaternion::Euler(c.euler));
        for (const Vector3& local : points)
        {
            // The points are given in the space of the camera, so they lie ahead of it in each
            // pose and their z is the depth to expect.
            const Vector3 world = camera.transform().TransformPoint(local);
            const Vector3 screen = camera.WorldToScreenPoint(world);
            EXPECT_NEAR(screen.z, local.z, 1e-3f);
            EXPECT_TRUE(NearEach(camera.ScreenToWorldPoint(screen), world, 1e-3f));

            const ViewRay ray = camera.ScreenPointToRay(screen);
            EXPECT_NEAR(ray.direction.magnitude(), 1.0f, 1e-5f);
            // The direction has length 1, so this dot product is the distance along the ray to the
            // spot nearest the point. If the ray passes through the point, GetPoint returns it.
            const float along = Vector3::Dot(world - ray.origin, ray.direction);
            EXPECT_TRUE(NearEach(ray.GetPoint(along), world, 2e-3f));
        }
    }
}

TEST_F(CameraTest, PixelAreaFollowsTheScreenOrTheTargetTexture)
{
    Camera& camera = MakeCamera("Camera");
    EXPECT_EQ(camera.pixelWidth(), Camera::kDefaultPixelWidth);
    EXPECT_EQ(camera.pixelHeight(), Camera::kDefaultPixelHeight);
    // The texture takes the place of the screen: the aspect becomes 256 / 128 = 2.
    camera.SetTargetTexture(std::make_shared<Texture>("Effects", 256, 128));
    EXPECT_EQ(camera.pixelWidth(), 256);
    EXPECT_FLOAT_EQ(camera.aspect(), 2.0f);
    // An aspect set by hand wins over the one that follows from the pixel size.
    camera.SetAspect(0.5f);
    EXPECT_FLOAT_EQ(camera.aspect(), 0.5f);

    Camera::SetPixelSize(640, 480);
    // The pixel size is static and would otherwise carry over into later tests.
    ResetAllStatics();
    EXPECT_EQ(Camera::screenWidth(), Camera::kDefaultPixelWidth);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera)
{
    EXPECT_EQ(Camera::main(), nullptr);
    MakeCamera("Other");
    Camera& first = MakeCamera("First", "MainCamera");
    Camera& second = MakeCamera("Second", "MainCamera");
    EXPECT_EQ(Camera::main(), &first);

    first.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &second);
    // Enabling a camera again puts it behind those already enabled, so second stays the main
    // camera.
    first.SetEnabled(true);
    EXPECT_EQ(Camera::main(), &second);
    second.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), &first);
    Object::Destroy(&first.gameObject());
    // The second camera is still inactive, and the first no longer counts right after Destroy,
    // without waiting for a frame.
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, BeginRenderingFiresForEachEnabledCameraByDepthEveryFrame)
{
    Camera& back = MakeCamera("Back");
    back.SetDepth(5.0f);
    Camera& front = MakeCamera("Front");
    // Front is created after Back but renders first, because -1 is below 5: depth decides, not
    // creation order.
    front.SetDepth(-1.0f);
    Camera& off = MakeCamera("Off");
    off.SetEnabled(false);

    std::vector<std::string> seen;
    Connection connection = Camera::onBeginRendering().Connect([&](Camera& c) { seen.push_back(c.name()); });
    Frames(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"Front", "Back", "Front", "Back"}));
    EXPECT_EQ(RenderSystem::camerasRenderedLastFrame(), 2);
    // This counts frames, not cameras: two frames with two cameras each make 2.
    EXPECT_EQ(RenderSystem::framesRendered(), 2);

    // A camera destroyed during the frame is still listed until the frame ends, but not drawn.
    Object::Destroy(&back.gameObject());
    seen.clear();
    Frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"Front"}));

    ResetAllStatics();
    EXPECT_TRUE(Camera::onBeginRendering().Empty());
}

}
}
