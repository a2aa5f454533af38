/*
 * Checks the reveal played when a car part is upgraded: a wireframe copy of the model is uncovered
 * along an axis, then the model reappears, flashes in a colour and returns to its shared
 * materials. The fixture builds the part, its model and a config with short times. Tests adjust
 * that config, call PlayUpgrade, step frames of fixed length and read the outcome from the
 * wireframe's property block and the model's materials. The wireframe exists only from PlayUpgrade
 * until shortly after the flash, so its values have to be read in between. Building the wireframe
 * mesh and loading the shipped config are tested separately.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "economy/upgrades/CarUpgradeEffect.h"
#include "economy/upgrades/CarUpgradeEffectConfig.h"
#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/MathAssertions.h"
#include "tests/support/game/GameTest.h"

namespace snowsling
{
namespace
{

using engine::tests::Near;

constexpr float kFrame = 0.125f; // exact in binary, so frame times add up exactly

/// A car part: the effect on "part", its model "Wheel" below it, with a 1 x 2 x 1 mesh standing
/// on the origin and two materials: one with "_Emissive" and "_EmissionColor", one with
/// "_EMISSION_COLOR" only.
class CarUpgradeEffectTest : public tests::LoggedGameTest
{
protected:
    void SetUp() override
    {
        LoggedGameTest::SetUp();
        engine::GameObject& part = engine::GameObject::Create("part");
        effect = &part.AddComponent<CarUpgradeEffect>();
        // The renderer sits on a child, so the effect has to find its model below its own object.
        engine::GameObject& wheel = engine::GameObject::Create("Wheel", &part.transform());
        auto mesh = std::make_shared<engine::Mesh>(engine::Mesh::Box({1.0f, 2.0f, 1.0f}));
        mesh->SetName("WheelMesh");
        // Centre y 1 and height 2 make the box run from y 0 to 2. Being off centre, it gives
        // different ranges for an upward and a reversed sweep; a centred box would give -1..1 for
        // both.
        mesh->SetBounds(engine::Bounds({0.0f, 1.0f, 0.0f}, {1.0f, 2.0f, 1.0f}));
        wheel.AddComponent<engine::MeshFilter>().SetSharedMesh(mesh);
        model = &wheel.AddComponent<engine::MeshRenderer>();
        auto paint = std::make_shared<engine::Material>("Lit");
        // Setting a colour is what gives the material the property; the flash leaves out
        // properties a material does not have. The clear value also differs from any flash colour
        // used here, so a change to the shared material would show.
        paint->SetColor("_Emissive", engine::Color::clear);
        paint->SetColor("_EmissionColor", engine::Color::clear);
        auto rim = std::make_shared<engine::Material>("Lit");
        rim->SetColor("_EMISSION_COLOR", engine::Color::clear);
        // Kept so that tests can compare pointers: the very same materials have to come back, not
        // equal copies.
        shared = {paint, rim};
        model->SetSharedMaterials(shared);

        config = std::make_shared<CarUpgradeEffectConfig>();
        config->duration = 1.0f;
        // With a linear curve over 1 s the progress equals the elapsed time, so frame 4 at 0.125 s
        // each is expected at 0.5.
        config->revealCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        config->wireHoldAfterFinish = kFrame;
        config->flickDuration = 2 * kFrame;
        config->flickEase = engine::Ease::Linear;
        config->flickColor = engine::Color(1.0f, 0.5f, 0.25f, 1.0f);
        config->wireMaterial = std::make_shared<engine::Material>("Wire/Reveal");
        // The fixture keeps its own pointer to the config, and tests change fields through it
        // before they call PlayUpgrade.
        effect->effectConfig = config;
    }

    float Progress() const { return WireValues().GetFloat("_Progress"); }

    // Copies the values out of the wireframe's renderer. Without a wireframe the block is returned
    // as constructed, so a test that needs real values has to call this while a reveal is under
    // way.
    engine::MaterialPropertyBlock WireValues() const
    {
        engine::MaterialPropertyBlock block;
        if (const engine::MeshRenderer* wire = effect->TransitionRenderer())
            wire->GetPropertyBlock(block);
        return block;
    }

    // A null check alone is not enough: after the hold time the wireframe is first deactivated and
    // only later destroyed, and in between it still has a renderer.
    bool WireShown() const
    {
        const engine::MeshRenderer* wire = effect->TransitionRenderer();
        return wire != nullptr && wire->gameObject().activeSelf();
    }

    /// The flash colour on the model's materials: {paint's _Emissive, paint's _EmissionColor, rim's
    /// _EMISSION_COLOR}.
    std::vector<engine::Color> Emission() const
    {
        // Read through the renderer and not through `shared`, so during the flash this sees the
        // per-object copies. It relies on paint staying in slot 0 and rim in slot 1.
        const auto& materials = model->sharedMaterials();
        return {materials[0]->GetColor("_Emissive"), materials[0]->GetColor("_EmissionColor"),
                materials[1]->GetColor("_EMISSION_COLOR")};
    }

    CarUpgradeEffect* effect = nullptr;
    engine::MeshRenderer* model = nullptr;
    std::vector<std::shared_ptr<engine::Material>> shared;
    std::shared_ptr<CarUpgradeEffectConfig> config;
};

TEST_F(CarUpgradeEffectTest, SweepUncoversTheWireframeThenTheModelFlashesAndGetsItsOwnMaterialsBack)
{
    effect->PlayUpgrade();
    // No frame has run yet: PlayUpgrade itself has to build the wireframe and hide the model, or
    // the old look would still be visible for a frame.
    ASSERT_NE(effect->TransitionRenderer(), nullptr);
    engine::MeshRenderer& wire = *effect->TransitionRenderer();
    EXPECT_EQ(wire.gameObject().name(), "Wheel Transition Renderer");
    EXPECT_EQ(wire.transform().parent(), &model->transform());
    EXPECT_EQ(wire.sharedMaterial(), config->wireMaterial);
    EXPECT_EQ(wire.gameObject().GetComponent<engine::MeshFilter>()->sharedMesh()->name(),
              "WheelMesh_WireframeRuntime");
    EXPECT_FALSE(model->enabled());
    EXPECT_TRUE(WireShown());
    EXPECT_EQ(effect->state(), CarUpgradeEffect::State::Sweeping);

    // Frame by frame (0.125 s each): the sweep follows the curve over 1 s, the wire stays one
    // frame into the flash, the flash fades over two frames, and the frame after the fade the
    // model is back on its shared materials.
    struct Step
    {
        int frame;
        float progress;
        bool modelShown;
        bool wireShown;
        CarUpgradeEffect::State state;
    };
    using S = CarUpgradeEffect::State;
    // Frame 8 is 8 x 0.125 s = 1 s, the whole duration, so the model reappears in the frame where
    // progress reaches 1. Progress still reads 1 in frames 9 and 10 because the hidden wireframe
    // keeps its property block.
    const Step steps[] = {
        {1, 0.125f, false, true, S::Sweeping}, {4, 0.5f, false, true, S::Sweeping},
        {7, 0.875f, false, true, S::Sweeping}, {8, 1.0f, true, true, S::Flashing},
        {9, 1.0f, true, false, S::Flashing},   {10, 1.0f, true, false, S::Flashing},
    };
    int frame = 0;
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.frame);
        // Runs only the frames since the previous step, for example 3 of them from frame 4 to
        // frame 7.
        Frames(step.frame - frame, kFrame);
        frame = step.frame;
        EXPECT_FLOAT_EQ(Progress(), step.progress);
        EXPECT_EQ(model->enabled(), step.modelShown);
        EXPECT_EQ(WireShown(), step.wireShown);
        EXPECT_EQ(effect->state(), step.state);
    }
    // Flashing: the model draws its own copies, every emission property they have carries the
    // fading colour, and none is added where the material had none.
    EXPECT_TRUE(model->IsInstance(0) && model->IsInstance(1));
    EXPECT_FALSE(model->sharedMaterials()[1]->HasProperty("_Emissive"));
    // The fade ends at opaque black: red, green and blue go to 0 while alpha stays at 1.
    const engine::Color black(0.0f, 0.0f, 0.0f, 1.0f);
    for (const engine::Color& colour : Emission())
        EXPECT_EQ(colour, black) << "faded out after flickDuration";

    Frames(1, kFrame);
    EXPECT_EQ(model->sharedMaterials(), shared) << "its own shared materials, not the flash copies";
    EXPECT_EQ(shared[0]->GetColor("_Emissive"), engine::Color::clear) << "the shared material never flashed";
    EXPECT_EQ(effect->state(), CarUpgradeEffect::State::Idle);
    Frames(1, kFrame);
    EXPECT_EQ(effect->TransitionRenderer(), nullptr) << "the wireframe object is destroyed";
    EXPECT_TRUE(model->enabled());
}

TEST_F(CarUpgradeEffectTest, FlashStartsAtTheFlickColourAndWithNoHoldTheWireGoesAsItStarts)
{
    config->wireHoldAfterFinish = 0.0f;
    config->flickDuration = 4 * kFrame;
    effect->PlayUpgrade();
    // Eight frames complete the sweep exactly. The flash starts in that same frame with none of
    // its fade time used, so the materials carry the full flick colour.
    Frames(8, kFrame);
    EXPECT_FALSE(WireShown()) << "hidden as the flash starts";
    for (const engine::Color& colour : Emission())
        EXPECT_EQ(colour, config->flickColor);
    // Two of the four fade frames leave half of the colour: (1, 0.5, 0.25) becomes (0.5, 0.25,
    // 0.125), with alpha unchanged.
    Frames(2, kFrame);
    for (const engine::Color& colour : Emission())
        EXPECT_TRUE(
            Near(engine::Vector4(colour.r, colour.g, colour.b, colour.a), {0.5f, 0.25f, 0.125f, 1.0f}))
            << "half way through a linear fade";
}

TEST_F(CarUpgradeEffectTest, RevealBoundsAreTheMeshBoxProjectedOnTheSweepDirection)
{
    // The mesh's box spans x -0.5..0.5, y 0..2, z -0.5..0.5.
    struct Case
    {
        engine::Vector3 axis;
        bool reverse;
        engine::Vector4 expectedAxis;
        float min, max;
    };
    const float h = 0.70710678f;
    // The axis is normalised before projecting, otherwise (3, 0, 0) would give -1.5..1.5 instead
    // of -0.5..0.5. For the diagonal, the lowest corner (-0.5, 0) projects to -0.5h and the
    // highest (0.5, 2) to (0.5 + 2)h = 2.5h, about 1.77. Reversing negates the axis, so y 0..2
    // becomes -2..0 and the range still runs from the smaller to the larger value.
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f}, false, {0.0f, 1.0f, 0.0f, 0.0f}, 0.0f, 2.0f}, // a zero axis sweeps upwards
        {{0.0f, 0.0f, 0.0f}, true, {0.0f, -1.0f, 0.0f, 0.0f}, -2.0f, 0.0f}, // reversed: from the top
        {{3.0f, 0.0f, 0.0f}, false, {1.0f, 0.0f, 0.0f, 0.0f}, -0.5f, 0.5f},
        {{1.0f, 1.0f, 0.0f}, false, {h, h, 0.0f, 0.0f}, -0.5f * h, 2.5f * h},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.axis.x << "," << c.axis.y << " reverse " << c.reverse);
        config->revealAxis = c.axis;
        config->reverseDirection = c.reverse;
        // From the second case on, this restarts a reveal that is still sweeping, so the values
        // read next have to come from the new wireframe, with its progress back at 0.
        effect->PlayUpgrade();
        const engine::MaterialPropertyBlock values = WireValues();
        EXPECT_TRUE(Near(values.GetVector("_RevealAxis"), c.expectedAxis));
        EXPECT_NEAR(values.GetFloat("_RevealMin"), c.min, 1e-5f);
        EXPECT_NEAR(values.GetFloat("_RevealMax"), c.max, 1e-5f);
        EXPECT_FLOAT_EQ(values.GetFloat("_Progress"), 0.0f);
    }
}

TEST_F(CarUpgradeEffectTest, RestartDuringTheFlashKeepsTheModelsOwnMaterials)
{
    effect->PlayUpgrade();
    Frames(9, kFrame); // flashing on per-object copies
    ASSERT_TRUE(model->IsInstance(0));
    // Kept only to compare addresses; it is not dereferenced after the restart.
    const engine::MeshRenderer* firstWire = effect->TransitionRenderer();

    effect->PlayUpgrade();
    EXPECT_EQ(model->sharedMaterials(), shared) << "the copies are dropped before the new reveal remembers";
    EXPECT_NE(effect->TransitionRenderer(), firstWire) << "a fresh wireframe object";
    EXPECT_EQ(effect->state(), CarUpgradeEffect::State::Sweeping);
    EXPECT_FALSE(model->enabled());
    Frames(4, kFrame);
    EXPECT_FLOAT_EQ(Progress(), 0.5f) << "the sweep starts over";

    // Twelve frames since the restart: the sweep ends at 8, the fade at 10 and the materials are
    // back at 11.
    Frames(8, kFrame);
    EXPECT_EQ(model->sharedMaterials(), shared);
    EXPECT_TRUE(model->enabled());
}

TEST_F(CarUpgradeEffectTest, DestroyedMidSweepShowsTheModelAgain)
{
    effect->PlayUpgrade();
    Frames(3, kFrame);
    // Only the component is destroyed. The part and its model live on, so the effect has to undo
    // what it did to them, or the model would stay hidden for good.
    engine::Object::Destroy(*effect);
    Frames(1, kFrame);
    EXPECT_TRUE(model->enabled());
    EXPECT_EQ(model->transform().childCount(), 0) << "the wireframe object went with it";
}

TEST_F(CarUpgradeEffectTest, MissingRendererOrMeshIsLoggedAndTheRevealStillRunsWithoutBounds)
{
    engine::GameObject& bare = engine::GameObject::Create("bare part");
    bare.AddComponent<CarUpgradeEffect>().PlayUpgrade();
    EXPECT_TRUE(log->Contains(engine::LogType::Error, "bare part has no renderer"));

    // The filter and the renderer stay and only the mesh goes, so the wireframe object is still
    // made but has nothing to draw and no box to project.
    model->gameObject().GetComponent<engine::MeshFilter>()->SetSharedMesh(nullptr);
    effect->PlayUpgrade();
    EXPECT_TRUE(log->Contains(engine::LogType::Error,
                              "CarUpgradeEffect: the wireframe object \"Wheel Transition "
                              "Renderer\" has no mesh: the model's object holds no mesh to copy"));
    // The property has to be absent, not zero, when there are no bounds to derive it from.
    EXPECT_FALSE(WireValues().HasProperty("_RevealMax"));
    Frames(8, kFrame);
    EXPECT_TRUE(model->enabled()) << "the sweep ran its time";
}

TEST(CarUpgradeEffectMeshTest, EveryTriangleGetsItsOwnCornersAndLargeCopiesUse32BitIndices)
{
    struct Case
    {
        int triangles;
        engine::IndexFormat format;
    };
    // Every triangle gets three vertices of its own: 20000 make 60000, which 16-bit indices can
    // address, while 30000 make 90000, past their limit of 65536.
    const Case cases[] = {{20000, engine::IndexFormat::UInt16}, {30000, engine::IndexFormat::UInt32}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.triangles);
        engine::Mesh source("Hull");
        source.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
        std::vector<int> triangles;
        // Cycles through (0, 1, 2), (0, 2, 3) and (0, 3, 1). The source has just four vertices, so
        // the large counts expected below can come only from splitting them per triangle.
        for (int i = 0; i < c.triangles; ++i)
            triangles.insert(triangles.end(), {0, 1 + i % 3, 1 + (i + 1) % 3});
        source.SetTriangles(triangles);
        // These bounds do not match the vertices, so finding them on the result shows that they
        // are copied and not recalculated.
        source.SetBounds(engine::Bounds({1, 2, 3}, {4, 5, 6}));

        const std::shared_ptr<engine::Mesh> wire = CarUpgradeEffect::BuildBarycentricMesh(source);
        EXPECT_EQ(wire->name(), "Hull_WireframeRuntime");
        EXPECT_EQ(wire->vertexCount(), 3 * c.triangles);
        EXPECT_EQ(wire->indexFormat(), c.format);
        EXPECT_EQ(wire->bounds().center, engine::Vector3(1, 2, 3));
        EXPECT_EQ(wire->bounds().size(), engine::Vector3(4, 5, 6));
        // The second triangle (0, 2, 3): its own three vertices, in order, corners one-hot.
        EXPECT_EQ(std::vector<int>(wire->triangles().begin() + 3, wire->triangles().begin() + 6),
                  (std::vector<int>{3, 4, 5}));
        // Vertex 4 is the second corner of the second triangle, which is source vertex 2 at (0, 1,
        // 0).
        EXPECT_EQ(wire->vertices()[4], engine::Vector3(0, 1, 0));
        // UV channel 2 carries the corner coordinates. Source vertex 2 is the third corner of the
        // first triangle but the second corner of the next, and one vertex can hold only one
        // value, hence the split.
        const std::vector<engine::Vector3> corners = wire->GetUVs3(2);
        EXPECT_EQ(corners[3], engine::Vector3(1, 0, 0));
        EXPECT_EQ(corners[4], engine::Vector3(0, 1, 0));
        EXPECT_EQ(corners[5], engine::Vector3(0, 0, 1));
    }
}

TEST_F(CarUpgradeEffectTest, ShippedConfigHoldsTheDefaults)
{
    const auto shipped =
        engine::Resources::Load<CarUpgradeEffectConfig>(CarUpgradeEffectConfig::kDefaultPath);
    ASSERT_NE(shipped, nullptr);
    const CarUpgradeEffectConfig defaults;
    EXPECT_EQ(shipped->duration, defaults.duration);
    EXPECT_EQ(shipped->wireHoldAfterFinish, defaults.wireHoldAfterFinish);
    EXPECT_EQ(shipped->flickDuration, defaults.flickDuration);
    EXPECT_EQ(shipped->flickEase, engine::Ease::OutCubic);
    EXPECT_EQ(shipped->flickColor, engine::Color::white);
    EXPECT_EQ(shipped->revealAxis, engine::Vector3::up);
    EXPECT_FALSE(shipped->reverseDirection);
    EXPECT_EQ(shipped->wireMaterial, nullptr);
    // The curves are compared by value at four points, so a difference between those points would
    // go unnoticed.
    for (float t : {0.0f, 0.25f, 0.5f, 1.0f})
        EXPECT_NEAR(shipped->revealCurve.Evaluate(t), defaults.revealCurve.Evaluate(t), 1e-6f) << t;
    // The log also covers SetUp, so this holds only while building the fixture logs nothing
    // either.
    EXPECT_TRUE(log->messages.empty()) << "read without a warning";
}

}
}
