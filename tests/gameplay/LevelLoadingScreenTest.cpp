/*
 * Shows and hides a loading curtain, at once or as a fade, and reads the result both from the
 * screen and from the material it drives. The fixture builds one renderer with a known colour, so
 * a change to anything but alpha would show. Fades advance only through the frames a test runs.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "gameplay/levels/LevelLoadingScreen.h"
#include "tests/support/game/GameTest.h"

namespace snowsling::tests
{
namespace
{

class LevelLoadingScreenTest : public GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        auto& object = engine::GameObject::Create("Curtain");
        auto& renderer = object.AddComponent<engine::MeshRenderer>();
        auto shared = std::make_shared<engine::Material>("Curtain");
        shared->SetColor("_BaseColor", engine::Color(0.2f, 0.4f, 0.6f, 1.0f));
        renderer.SetSharedMaterial(shared);
        // Taken from the renderer after the shared material is set, so the tests watch the one the
        // screen writes to.
        material = renderer.material();
        screen = &object.AddComponent<LevelLoadingScreen>();
        screen->SetRenderers({&renderer});
    }

    float MaterialAlpha() const { return material->GetColor("_BaseColor").a; }

    std::shared_ptr<engine::Material> material;
    LevelLoadingScreen* screen = nullptr;
};

TEST_F(LevelLoadingScreenTest, InstantShowAndHideSetTheAlphaAndKeepTheColour)
{
    EXPECT_FLOAT_EQ(screen->Alpha(), 1.0f) << "opaque at creation";
    screen->Hide(true);
    EXPECT_EQ(material->GetColor("_BaseColor"), engine::Color(0.2f, 0.4f, 0.6f, 0.0f));
    screen->Show(true);
    EXPECT_EQ(material->GetColor("_BaseColor"), engine::Color(0.2f, 0.4f, 0.6f, 1.0f));
}

TEST_F(LevelLoadingScreenTest, AFadeRunsOverTheDurationAndAnInstantCallStopsIt)
{
    screen->Hide(false);
    Frames(1, 0.5f); // the fade's first frame
    Frames(1, 0.25f);
    EXPECT_GT(screen->Alpha(), 0.0f);
    EXPECT_LT(screen->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(MaterialAlpha(), screen->Alpha());
    // One more second finishes the fade, and alpha ends at exactly 0.
    Frames(4, 0.25f);
    EXPECT_FLOAT_EQ(screen->Alpha(), 0.0f);

    screen->Show(false);
    Frames(2, 0.25f);
    const float midway = screen->Alpha();
    // Proves that the fade in was under way; otherwise the instant Hide would have nothing to
    // stop. The two seconds after it would let a surviving fade raise alpha again.
    ASSERT_GT(midway, 0.0f);
    screen->Hide(true);
    Frames(8, 0.25f);
    EXPECT_FLOAT_EQ(screen->Alpha(), 0.0f) << "the stopped fade does not come back";
}

TEST_F(LevelLoadingScreenTest, ACurtainAlreadyAtItsTargetIsLeftAlone)
{
    // Someone else changed the material: a Show at alpha 1 must not touch it.
    material->SetColor("_BaseColor", engine::Color(0.2f, 0.4f, 0.6f, 0.5f));
    // The screen still holds alpha 1, so both calls find the target reached and write nothing. A
    // write would turn the material's 0.5 back into 1.
    screen->Show(true);
    screen->Show(false);
    Frames(3, 0.5f);
    EXPECT_FLOAT_EQ(MaterialAlpha(), 0.5f);
}

TEST_F(LevelLoadingScreenTest, ApproximatelyIsRelativeWithAFloorOfEightSmallestFloats)
{
    const float tiny = std::numeric_limits<float>::denorm_min();
    struct Case
    {
        float a;
        float b;
        bool expected;
    };
    // The tolerance grows with the values: near 1000 it is about 0.001, so a gap of 0.0005 passes
    // and 0.002 does not. Next to 0 it shrinks to almost nothing and the floor decides; the
    // comparison is strict, so 7 smallest floats pass and 8 do not.
    const Case cases[] = {{1.0f, 1.0f, true},          {1.0f, 1.0000001f, true},    {1.0f, 0.99f, false},
                          {1000.0f, 1000.0005f, true}, {1000.0f, 1000.002f, false}, {0.0f, 7.0f * tiny, true},
                          {0.0f, 8.0f * tiny, false},  {0.0f, 1e-6f, false}};
    for (const Case& c : cases)
        EXPECT_EQ(LevelLoadingScreen::Approximately(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

}
}
