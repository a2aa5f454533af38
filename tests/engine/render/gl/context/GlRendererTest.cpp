/*
 * Draws small scenes with the real OpenGL renderer and checks single pixels of the frame read
 * back. The window and renderer are opened once and shared by all the tests, while SetUp prepares
 * the engine's world afresh for each one and skips the test when no window could be opened. A test
 * builds its scene with the helpers, then Draw runs one engine frame, renders and returns the
 * picture, and At looks up a pixel. Most checks use ranges and not exact values, because lighting,
 * blending and glyph edges give in-between colours.
 */
#include "engine/render/gl/GlRenderer.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/sdl/DesktopInput.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineTest.h"
#include "tests/support/ui/UiNodes.h"

namespace engine::tests
{
namespace
{

// Window and frame share this size. With the 60 degree view, a unit at distance 5 covers 64 / (5 ×
// tan 30°), about 22 pixels, and many of the sample points below depend on that.
constexpr int kSize = 128;

struct Rgb
{
    int r;
    int g;
    int b;
};

// One window and renderer for the whole program: opening a GL context is the slow part.
class GlRendererTest : public EngineTest
{
protected:
    static void SetUpTestSuite()
    {
        SdlWindowSettings settings;
        settings.width = kSize;
        settings.height = kSize;
        settings.vsync = false;
        settings.resizable = false;
        std::string error;
        // The static pointer takes over ownership here, and TearDownTestSuite deletes it. On
        // failure it stays null, no renderer is created, and the error is kept for the skip
        // message.
        window = SdlWindow::Open(settings, error).release();
        if (window != nullptr)
            renderer = new GlRenderer();
        else
            openError = error;
    }
    static void TearDownTestSuite()
    {
        // The renderer goes first, since releasing its GL objects needs the context that belongs
        // to the window.
        delete renderer;
        delete window;
        renderer = nullptr;
        window = nullptr;
    }

    void SetUp() override
    {
        EngineTest::SetUp();
        // Skipping here keeps the test body from running, so the bodies can use the renderer
        // without a null check.
        if (window == nullptr)
            GTEST_SKIP() << "no window: " << openError;
        ASSERT_TRUE(renderer->ready());
        // Statics were reset: Screen and the cameras get the window's size again.
        DesktopInput input;
        // The pixel size is passed separately because on a high-density display it can differ from
        // the window size.
        input.SetWindowSize(kSize, kSize, window->pixelWidth(), window->pixelHeight());
    }

    // A camera at the origin looking along +z with a plain blue background.
    static Camera& AddCamera()
    {
        // Blue has neither red nor green, so in a sampled pixel those channels come from something
        // drawn over the background.
        GameObject& object = GameObject::Create("Camera");
        Camera& camera = object.AddComponent<Camera>();
        camera.SetClearFlags(CameraClearFlags::SolidColor);
        camera.SetBackgroundColor(Color(0.0f, 0.0f, 1.0f, 1.0f));
        return camera;
    }

    // The box is one unit wide, so its near face lies 0.5 in front of the given position. At z = 5
    // that face is 4.5 away and reaches about 12 pixels to each side of its centre.
    static MeshRenderer& AddBox(Vector3 position, std::shared_ptr<Material> material)
    {
        GameObject& object = GameObject::Create("Box");
        object.transform().SetPosition(position);
        auto mesh = std::make_shared<Mesh>(Mesh::Box(Vector3::one));
        object.AddComponent<MeshFilter>().SetSharedMesh(mesh);
        // This local hides the fixture's static renderer of the same name.
        auto& renderer = object.AddComponent<MeshRenderer>();
        renderer.SetSharedMaterial(std::move(material));
        return renderer;
    }

    static std::shared_ptr<Material> Colored(const Color& color)
    {
        auto material = std::make_shared<Material>("Lit");
        material->SetColor(color);
        return material;
    }

    static GameObject& UiBox(const char* name, Transform& parent, Rect rect)
    {
        return PlacedNode(name, parent, rect);
    }

    // Runs a frame (culling is the render stage's) and draws it.
    RgbaImage Draw()
    {
        // Each call advances the engine by a frame, so whatever lasts for a single frame, such as
        // instanced draws, appears in one picture only.
        Frames(1);
        renderer->Render(kSize, kSize);
        return renderer->ReadFrame(kSize, kSize);
    }

    // x from the left, y from the bottom, as screen pixels are.
    static Rgb At(const RgbaImage& image, int x, int y)
    {
        // The image has its first row at the top, so y is flipped: y = 0 reads row 127. Red is in
        // the highest byte of the packed pixel and alpha, in the lowest, is dropped.
        const std::uint32_t p = image.At(x, kSize - 1 - y);
        return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xFF),
                static_cast<int>((p >> 8) & 0xFF)};
    }

    // These are static because they outlive the single tests; each test gets a new fixture object
    // but the same window and renderer.
    static inline SdlWindow* window = nullptr;
    static inline GlRenderer* renderer = nullptr;
    static inline std::string openError;
};

// With no camera there is no background colour to clear with, so the renderer's own fallback
// colour fills the window. The tolerance of 2 allows for rounding to bytes.
TEST_F(GlRendererTest, WithoutACameraTheWindowShowsTheEmptyColour)
{
    const RgbaImage image = Draw();
    const Rgb c = At(image, kSize / 2, kSize / 2);
    EXPECT_NEAR(c.r, 48, 2);
    EXPECT_NEAR(c.g, 77, 2);
    EXPECT_NEAR(c.b, 120, 2);
}

TEST_F(GlRendererTest, AMeshIsDrawnInItsMaterialColourLitByTheSun)
{
    AddCamera();
    AddBox({0.0f, 0.0f, 5.0f}, Colored(Color(1.0f, 0.0f, 0.0f, 1.0f)));
    // The sun shines along +z, straight onto the face the camera sees.
    GameObject& sun = GameObject::Create("Sun");
    sun.AddComponent<Light>().SetType(LightType::Directional);
    const RgbaImage lit = Draw();
    const Rgb centre = At(lit, kSize / 2, kSize / 2);
    EXPECT_GT(centre.r, 240);
    EXPECT_LT(centre.g, 10);
    // The box covers only about 12 pixels around the centre, so this corner must be untouched
    // background.
    const Rgb corner = At(lit, 2, 2);
    EXPECT_EQ(corner.b, 255) << "the background around the box";
    EXPECT_EQ(corner.r, 0);
    EXPECT_EQ(renderer->meshDrawsLastFrame(), 1);

    // Turned away, only the ambient light is left.
    sun.transform().SetRotation(Quaternion::Euler(0.0f, 180.0f, 0.0f));
    // The light now travels along -z and strikes the far side. The range from 30 to 80 tells
    // ambient light apart from both black and full sun, and tests without a light use the same
    // lower limit to recognise a red mesh.
    const Rgb shaded = At(Draw(), kSize / 2, kSize / 2);
    EXPECT_LT(shaded.r, 80);
    EXPECT_GT(shaded.r, 30);
}

// The two half-unit boxes are sampled at x = 42 and 86, with the gap between them at 64. The draw
// counter rises by one per matrix, not per call, and a second Draw without a new request must
// bring it back to 0.
TEST_F(GlRendererTest, InstancedDrawsAreDrawnOncePerMatrixForTheFrameTheyWereMadeIn)
{
    AddCamera();
    auto mesh = std::make_shared<Mesh>(Mesh::Box(Vector3::one * 0.5f));
    const Matrix4x4 matrices[] = {Matrix4x4::Translate({-1.0f, 0.0f, 5.0f}),
                                  Matrix4x4::Translate({1.0f, 0.0f, 5.0f})};
    Graphics::DrawMeshInstanced(mesh, 0, Colored(Color(1.0f, 0.0f, 0.0f, 1.0f)), matrices, 2);
    const RgbaImage image = Draw();
    EXPECT_EQ(renderer->meshDrawsLastFrame(), 2);
    // One unit at 5 ahead is about 22 pixels aside in this view.
    EXPECT_GT(At(image, kSize / 2 - 22, kSize / 2).r, 30);
    EXPECT_GT(At(image, kSize / 2 + 22, kSize / 2).r, 30);
    EXPECT_EQ(At(image, kSize / 2, kSize / 2).b, 255) << "nothing between the two";
    // Not drawn again: gone from the next frame.
    Draw();
    EXPECT_EQ(renderer->meshDrawsLastFrame(), 0);
}

TEST_F(GlRendererTest, FogFadesDistantMeshesIntoTheFogColour)
{
    AddCamera();
    AddBox({0.0f, 0.0f, 5.0f}, Colored(Color(1.0f, 0.0f, 0.0f, 1.0f)));
    RenderSettings::SetFog(true);
    RenderSettings::SetFogMode(FogMode::Linear);
    RenderSettings::SetFogColor(Color(0.0f, 1.0f, 0.0f, 1.0f));
    RenderSettings::SetFogStartDistance(0.0f);
    // Linear fog leaves (5 - 4.5) / (5 - 0) = 0.1 of the mesh's colour. Green is then about 0.9 ×
    // 255 = 229, and red at most about 25.
    RenderSettings::SetFogEndDistance(5.0f);
    // The face is 4.5 from the camera: a tenth of its own colour is left.
    const Rgb centre = At(Draw(), kSize / 2, kSize / 2);
    EXPECT_GT(centre.g, 200);
    EXPECT_LT(centre.r, 60);
}

TEST_F(GlRendererTest, CamerasDrawByDepthAndDrawOnlyTheirLayers)
{
    Camera& back = AddCamera();
    AddBox({0.0f, 0.0f, 5.0f}, Colored(Color(1.0f, 0.0f, 0.0f, 1.0f)));
    // A second camera drawn after it keeps the picture (depth only) and sees no layer.
    Camera& front = AddCamera();
    // Clearing only depth keeps the colours of the camera before it. Were this camera to clear its
    // colour too, the red box would be gone, since with an empty mask it draws nothing itself.
    front.SetClearFlags(CameraClearFlags::Depth);
    front.SetDepth(1.0f);
    front.SetCullingMask(0);
    back.SetDepth(0.0f);
    EXPECT_GT(At(Draw(), kSize / 2, kSize / 2).r, 30);

    // Drawn first, the clearing camera now wipes what the other drew: the picture is its background.
    back.SetDepth(2.0f);
    back.SetCullingMask(0);
    front.SetCullingMask(-1);
    const Rgb centre = At(Draw(), kSize / 2, kSize / 2);
    EXPECT_EQ(centre.b, 255);
    EXPECT_EQ(centre.r, 0);
}

// Both kinds of ribbon get the same two points, width and colour, so one set of pixel checks
// serves them. No light is added, yet green is expected at nearly full strength: ribbons are not
// shaded as meshes are.
TEST_F(GlRendererTest, LinesAndTrailsAreRibbonsOfTheirWidthAndColour)
{
    AddCamera();
    const Color green(0.0f, 1.0f, 0.0f, 1.0f);
    for (const bool trail : {false, true})
    {
        SCOPED_TRACE(trail ? "trail" : "line");
        GameObject& object = GameObject::Create("Ribbon");
        if (trail)
        {
            auto& renderer = object.AddComponent<TrailRenderer>();
            // With emission off the trail adds no points of its own at the object's position, so
            // it consists of just the two given below.
            renderer.SetEmitting(false);
            renderer.AddPosition({-1.0f, 0.0f, 5.0f});
            renderer.AddPosition({1.0f, 0.0f, 5.0f});
            renderer.SetStartWidth(0.2f);
            renderer.SetEndWidth(0.2f);
            renderer.SetStartColor(green);
            renderer.SetEndColor(green);
        }
        else
        {
            auto& renderer = object.AddComponent<LineRenderer>();
            renderer.SetPositions({{-1.0f, 0.0f, 5.0f}, {1.0f, 0.0f, 5.0f}});
            renderer.SetWidthMultiplier(0.2f);
            renderer.SetStartColor(green);
            renderer.SetEndColor(green);
        }
        const RgbaImage image = Draw();
        const Rgb centre = At(image, kSize / 2, kSize / 2);
        EXPECT_GT(centre.g, 240);
        EXPECT_EQ(centre.b, 0);
        // 0.2 wide at 5 units in a 60 degree view of 128 pixels: about 4 pixels; 10 above is sky.
        EXPECT_EQ(At(image, kSize / 2, kSize / 2 + 10).b, 255);
        // The ribbon is removed and a frame run before the next pass, so that the line cannot
        // stand in for the trail in its picture.
        Object::Destroy(&object);
        Frames(1);
    }
}

TEST_F(GlRendererTest, ParticlesAreQuadsOfTheirColourAtTheirPositionsBlendedAsTheirMaterialSays)
{
    AddCamera();
    // One still particle a unit wide on each side: alpha-blended red, additive green.
    auto addEffect = [](Vector3 position, const Color& color, const char* shader) {
        GameObject& object = GameObject::Create("Effect");
        object.transform().SetPosition(position);
        auto& system = object.AddComponent<ParticleSystem>();
        // Without speed, rate or a spread-out shape, the single particle from Emit stays at the
        // object's position and the frame run by Draw adds no others.
        system.main().startSpeed = 0.0f;
        system.main().startColor = color;
        system.emission().rateOverTime = 0.0f;
        system.shape().shapeType = ParticleSystemShapeType::Point;
        system.Emit(1);
        object.AddComponent<ParticleSystemRenderer>().SetSharedMaterial(std::make_shared<Material>(shader));
    };
    addEffect({-1.0f, 0.0f, 5.0f}, Color(1.0f, 0.0f, 0.0f, 1.0f), "Particles/Standard Unlit");
    addEffect({1.0f, 0.0f, 5.0f}, Color(0.0f, 1.0f, 0.0f, 1.0f), "Particles/Additive");
    const RgbaImage image = Draw();
    // One unit at 5 ahead is about 22 pixels aside in this view.
    const Rgb left = At(image, kSize / 2 - 22, kSize / 2);
    EXPECT_GT(left.r, 240);
    EXPECT_LT(left.b, 10) << "alpha 1 covers the background";
    // Additive blending sums the colours: green (0, 255, 0) over blue (0, 0, 255) gives (0, 255,
    // 255).
    const Rgb right = At(image, kSize / 2 + 22, kSize / 2);
    EXPECT_GT(right.g, 240);
    EXPECT_EQ(right.b, 255) << "additive keeps the background under it";
    EXPECT_EQ(At(image, kSize / 2, kSize / 2).b, 255) << "nothing between the two";
    EXPECT_EQ(At(image, kSize / 2, kSize / 2).r, 0);
}

TEST_F(GlRendererTest, TheInterfaceIsDrawnOnTopAndClippedByItsMasks)
{
    AddCamera();
    AddBox({0.0f, 0.0f, 5.0f}, Colored(Color(1.0f, 0.0f, 0.0f, 1.0f)));
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    // A yellow box over the middle of the screen, half of it outside its mask.
    GameObject& mask = UiBox("Mask", canvas.transform(), {0, 0, 64, 128});
    mask.AddComponent<RectMask2D>();
    GameObject& box = UiBox("Box", mask.transform(), {32, 32, 64, 64});
    box.AddComponent<Image>().SetColor(Color(1.0f, 1.0f, 0.0f, 1.0f));
    const RgbaImage image = Draw();
    const Rgb inside = At(image, 48, 64);
    EXPECT_EQ(inside.r, 255);
    EXPECT_EQ(inside.g, 255);
    EXPECT_EQ(inside.b, 0);
    const Rgb clipped = At(image, 70, 64);
    EXPECT_EQ(clipped.g, 0) << "the box's part outside its mask shows the red mesh behind";
    EXPECT_GT(clipped.r, 30);
}

TEST_F(GlRendererTest, AWorldSpaceCanvasIsABoardInTheSceneHiddenByWhatStandsBeforeIt)
{
    AddCamera();
    // A 1 x 1 board 5 units ahead: 100 x 100 canvas units at a scale of 0.01.
    GameObject& board = GameObject::Create("Board");
    board.AddComponent<Canvas>().SetRenderMode(RenderMode::WorldSpace);
    board.transform().SetPosition({0.0f, 0.0f, 5.0f});
    board.transform().SetLocalScale(Vector3::one * 0.01f);
    RectTransform::Of(board).SetSizeDelta({100.0f, 100.0f});
    GameObject& face = GameObject::Create("Face", &board.transform());
    RectTransform& rect = RectTransform::Of(face);
    // Anchors from zero to one with no size difference stretch the face over its whole parent, so
    // it takes the board's 100 × 100 units.
    rect.SetAnchorMin(Vector2::zero);
    rect.SetAnchorMax(Vector2::one);
    rect.SetSizeDelta(Vector2::zero);
    face.AddComponent<Image>().SetColor(Color(1.0f, 1.0f, 0.0f, 1.0f));
    const RgbaImage image = Draw();
    const Rgb centre = At(image, kSize / 2, kSize / 2);
    EXPECT_EQ(centre.r, 255);
    EXPECT_EQ(centre.g, 255);
    EXPECT_EQ(centre.b, 0);
    // The board is about 22 pixels wide around the centre, so a point 4 pixels below the top edge
    // shows the background.
    EXPECT_EQ(At(image, kSize / 2, kSize - 4).b, 255) << "the board covers only its square";

    // The new box has its near face at 2.5, ahead of the board at 5. A world-space canvas must
    // respect depth, unlike the interface of the test above, which covers the mesh.
    AddBox({0.0f, 0.0f, 3.0f}, Colored(Color(1.0f, 0.0f, 0.0f, 1.0f)));
    const Rgb hidden = At(Draw(), kSize / 2, kSize / 2);
    EXPECT_EQ(hidden.g, 0) << "the box in front hides the board";
    EXPECT_GT(hidden.r, 30);
}

TEST_F(GlRendererTest, TextsAreDrawnWithTheFont)
{
    AddCamera();
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& label = UiBox("Label", canvas.transform(), {0, 32, 128, 64});
    Text& text = label.AddComponent<Text>();
    text.SetText("HHHH");
    text.SetFontSize(40.0f);
    text.SetAlignment(TextAnchor::MiddleCenter);
    text.SetColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
    const RgbaImage image = Draw();
    int white = 0;
    int background = 0;
    for (int y = 32; y < 96; ++y)
    {
        for (int x = 0; x < kSize; ++x)
        {
            const Rgb c = At(image, x, y);
            // White and the background are both full in blue, so red and green have to tell them
            // apart. Pixels on the soft edges of letters may count as neither.
            white += c.r > 200 && c.g > 200 ? 1 : 0;
            background += c.r < 10 && c.b > 240 ? 1 : 0;
        }
    }
    // Letters cover part of their rect, never all of it.
    EXPECT_GT(white, 200);
    // The rect holds 128 × 64 = 8192 pixels; a solid white block in place of letters would fail
    // this check.
    EXPECT_GT(background, 2000);
}

TEST_F(GlRendererTest, ATextMeshIsDrawnInItsObjectsPlaneInItsColourPlacedByItsAnchor)
{
    AddCamera();
    // Lines one unit high, 5 units ahead (about 22 pixels a unit).
    GameObject& sign = GameObject::Create("Sign");
    sign.transform().SetPosition({0.0f, 0.0f, 5.0f});
    TextMesh& text = sign.AddComponent<TextMesh>();
    text.SetText("HHHH");
    text.SetFontSize(10.0f);
    text.SetColor(Color(1.0f, 0.0f, 0.0f, 1.0f));
    struct RedPixels
    {
        int left = 0;
        int right = 0;
    };
    // Draws a new picture on each call, so it shows the anchor or rotation set just before, and
    // counts clearly red pixels on each side of the middle column.
    auto redPixels = [this] {
        const RgbaImage image = Draw();
        RedPixels red;
        for (int y = 0; y < kSize; ++y)
        {
            for (int x = 0; x < kSize; ++x)
            {
                const Rgb c = At(image, x, y);
                if (c.r > 200 && c.b < 60)
                    (x < kSize / 2 ? red.left : red.right) += 1;
            }
        }
        return red;
    };

    struct Case
    {
        TextAnchor anchor;
        bool left;
        bool right;
    };
    // The anchor sits on the middle column, so a left anchor puts the text wholly in the right
    // half, a right anchor in the left half, and a centred one in both. A side must have either
    // more than 40 red pixels or none; a few stray ones fail the test.
    for (const Case& c :
         {Case{TextAnchor::MiddleLeft, false, true}, Case{TextAnchor::MiddleRight, true, false},
          Case{TextAnchor::MiddleCenter, true, true}})
    {
        SCOPED_TRACE(testing::Message() << "anchor " << static_cast<int>(c.anchor));
        text.SetAnchor(c.anchor);
        const RedPixels red = redPixels();
        EXPECT_EQ(red.left > 40, c.left) << red.left;
        EXPECT_EQ(red.right > 40, c.right) << red.right;
        EXPECT_EQ(red.left == 0, !c.left) << "an anchor at the origin leaves the other side empty";
        EXPECT_EQ(red.right == 0, !c.right);
    }

    // In its object's plane, not turned to the camera: seen edge on it all but vanishes.
    sign.transform().SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
    // The text still has the centred anchor from the last case, so both halves are added up.
    const RedPixels edgeOn = redPixels();
    EXPECT_LT(edgeOn.left + edgeOn.right, 20);
}

}
}
