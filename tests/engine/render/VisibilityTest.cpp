/*
 * Checks when a renderer reports itself visible, without drawing anything. The fixture supplies
 * one camera and a helper that places unit boxes; a test changes the scene, runs a frame so that
 * the render stage compares bounds with the cameras, and then reads the flag. A frame is therefore
 * needed between a change that should make something visible and the check for it, whereas
 * disabling or deactivating shows at once. The last test covers the bounds that feed this decision
 * for text and particles.
 */
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/TextMesh.h"
#include "tests/support/EngineTest.h"

namespace engine
{
namespace
{

/// A camera at the origin looking along +z (near 0.3, far 100), and unit boxes to place.
class VisibilityTest : public tests::EngineTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first, before any object is created.
        EngineTest::SetUp();
        camera = &GameObject::Create("Eye").AddComponent<Camera>();
        camera->SetFarClipPlane(100.0f);
        camera->SetAspect(1.0f);
    }

    // Each crate gets its own object but shares the one mesh. The renderer is returned because the
    // tests query it and reach the object through it.
    MeshRenderer& Box(const Vector3& position, int layer = 0)
    {
        auto& go = GameObject::Create("Crate");
        go.SetLayer(layer);
        go.transform().SetPosition(position);
        go.AddComponent<MeshFilter>().SetSharedMesh(unitBox);
        return go.AddComponent<MeshRenderer>();
    }

    std::shared_ptr<Mesh> unitBox = std::make_shared<Mesh>(Mesh::Box({1, 1, 1}));
    Camera* camera = nullptr;
};

TEST_F(VisibilityTest, InViewMeansInsideThePerspectiveOrOrthographicVolume)
{
    struct Case
    {
        const char* what;
        bool orthographic;
        Vector3 position;
        bool visible;
    };
    // Perspective: 60 degrees, so the view is ±5.77 wide and high at depth 10.
    // Orthographic: size 5, so ±5 at every depth.
    const Case cases[] = {
        {"straight ahead", false, {0, 0, 10}, true},
        {"behind the camera", false, {0, 0, -10}, false},
        {"beside the camera, behind the near plane", false, {0, 0, -0.3f}, false},
        {"beyond the far plane", false, {0, 0, 101}, false},
        {"poking through the far plane", false, {0, 0, 100.4f}, true},
        {"lower edge inside the top of the view", false, {0, 6, 10}, true},
        {"above the view", false, {0, 7, 10}, false},
        {"half across the left edge", false, {-6, 0, 10}, true},
        {"ortho straight ahead", true, {0, 0, 50}, true},
        {"ortho above the box view", true, {0, 6, 10}, false},
        {"ortho edge, far away", true, {5.4f, 0, 90}, true},
        {"ortho behind", true, {0, 0, -5}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        camera->SetOrthographic(c.orthographic);
        MeshRenderer& renderer = Box(c.position);
        EXPECT_FALSE(renderer.isVisible()); // nothing is known before a render stage
        Frames(1);
        EXPECT_EQ(renderer.isVisible(), c.visible);
        Object::Destroy(&renderer.gameObject());
        Frames(1);
    }
}

// Turned by 180 degrees at the origin, the camera looks along -z with the box behind it. Moved to
// z = 20 with the same rotation, it has the box 10 units ahead, so both rotation and position must
// reach the view.
TEST_F(VisibilityTest, TheCamerasPoseTurnsTheView)
{
    MeshRenderer& renderer = Box({0, 0, 10});
    camera->transform().SetRotation(Quaternion::Euler(0, 180, 0));
    Frames(1);
    EXPECT_FALSE(renderer.isVisible());
    camera->transform().SetPosition({0, 0, 20});
    Frames(1);
    EXPECT_TRUE(renderer.isVisible());
}

// Visibility is the union over the cameras that count: one that is enabled, on an active object,
// draws the layer and has the box in view is enough. Each step takes away or gives back one of
// these conditions.
TEST_F(VisibilityTest, OnlyEnabledCamerasThatDrawTheLayerCount)
{
    constexpr int kProps = 8;
    MeshRenderer& renderer = Box({0, 0, 10}, kProps);
    Frames(1);
    ASSERT_TRUE(renderer.isVisible());

    // The mask holds one bit per layer; this clears bit 8 and leaves the other layers drawn.
    camera->SetCullingMask(~(1 << kProps));
    Frames(1);
    EXPECT_FALSE(renderer.isVisible());

    // A second camera that draws the layer but looks away, then one that is disabled.
    auto& side = GameObject::Create("Side").AddComponent<Camera>();
    side.SetCullingMask(1 << kProps);
    side.transform().SetRotation(Quaternion::Euler(0, 90, 0));
    Frames(1);
    EXPECT_FALSE(renderer.isVisible());
    side.transform().SetRotation(Quaternion::identity);
    Frames(1);
    EXPECT_TRUE(renderer.isVisible());
    side.SetEnabled(false);
    Frames(1);
    EXPECT_FALSE(renderer.isVisible());

    // -1 has every bit set, so the first camera draws the layer again while the side camera stays
    // disabled.
    camera->SetCullingMask(-1);
    Frames(1);
    EXPECT_TRUE(renderer.isVisible());
    camera->gameObject().SetActive(false);
    Frames(1);
    EXPECT_FALSE(renderer.isVisible());
}

// Hiding takes effect without a frame, but showing again needs one: enabling must not bring back
// the answer from before the renderer was disabled.
TEST_F(VisibilityTest, ADisabledRendererOrAnInactiveObjectIsNotVisibleAtOnce)
{
    MeshRenderer& renderer = Box({0, 0, 10});
    Frames(1);
    ASSERT_TRUE(renderer.isVisible());

    renderer.SetEnabled(false);
    EXPECT_FALSE(renderer.isVisible());
    Frames(1);
    EXPECT_FALSE(renderer.isVisible());
    renderer.SetEnabled(true);
    EXPECT_FALSE(renderer.isVisible()); // until the next render stage has looked
    Frames(1);
    EXPECT_TRUE(renderer.isVisible());

    renderer.gameObject().SetActive(false);
    EXPECT_FALSE(renderer.isVisible());
    Frames(1);
    renderer.gameObject().SetActive(true);
    Frames(1);
    EXPECT_TRUE(renderer.isVisible());
}

TEST_F(VisibilityTest, TextAndParticleBoundsFollowWhatTheyDraw)
{
    auto& labelObject = GameObject::Create("Label");
    labelObject.transform().SetPosition({0, 0, 10});
    auto& label = labelObject.AddComponent<TextMesh>();
    label.SetText("Rival\nno. 12"); // 6 code points on the longest line, 2 lines
    label.SetFontSize(20.0f); // lines 2 units high, characters 1 unit wide
    EXPECT_EQ(label.size(), Vector2(6, 4));
    EXPECT_EQ(label.bounds(), Bounds({0, 0, 10}, {6, 4, 0}));
    label.SetAnchor(TextAnchor::LowerLeft);
    // The anchor names the corner of the text that sits on the object's position, so a lower-left
    // anchor makes that position the minimum of the bounds.
    EXPECT_EQ(label.bounds().min(), Vector3(0, 0, 10));
    label.SetAnchor(TextAnchor::UpperRight);
    EXPECT_EQ(label.bounds().max(), Vector3(0, 0, 10));
    label.SetText("");
    EXPECT_EQ(label.bounds().size(), Vector3::zero);

    // A label hanging down-left from a point just outside the view's top-right corner.
    label.SetText("Rival");
    labelObject.transform().SetPosition({6, 6, 10});
    // Five characters and one line give a 5 × 2 label. Hung from its upper right corner it spans x
    // 1 to 6 and y 4 to 6, partly within the 5.77 limit; from its lower left corner it starts at 6
    // on both axes and lies outside.
    label.SetAnchor(TextAnchor::UpperRight);
    Frames(1);
    EXPECT_TRUE(label.isVisible());
    label.SetAnchor(TextAnchor::LowerLeft);
    Frames(1);
    EXPECT_FALSE(label.isVisible());

    auto& effect = GameObject::Create("Spray");
    effect.transform().SetPosition({0, 0, 10});
    auto& system = effect.AddComponent<ParticleSystem>();
    system.main().startSpeed = 2.0f;
    system.main().startLifetime = 1.5f;
    system.main().startSize = 1.0f;
    auto& particles = effect.AddComponent<ParticleSystemRenderer>();
    // With no live particle the bounds are empty, whatever the settings would allow a particle to
    // reach.
    EXPECT_EQ(particles.bounds().size(), Vector3::zero);
    system.Emit(1);
    EXPECT_EQ(particles.bounds(), Bounds({0, 0, 10}, Vector3::one * 7.0f)); // 2 × 1.5 + 0.5 each side
}

}
}
