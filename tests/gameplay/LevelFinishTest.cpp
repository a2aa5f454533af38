/*
 * Finishes a small level at a chosen crossing point and follows the effects frame by frame: where
 * confetti and fireworks are placed, when they start, which sounds play, and how the line's
 * material glows. The fixture prepares resources and audio first, then Level builds the line and
 * the effects and keeps pointers to them for the checks. Expected positions come from the layout x
 * plus the crossing x, and expected times from the frame lengths passed to Frames.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector4.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "gameplay/levels/FinishFX.h"
#include "gameplay/levels/FinishFirework.h"
#include "gameplay/levels/LevelController.h"
#include "services/AudioClipAsset.h"
#include "services/AudioManager.h"
#include "tests/support/game/GameTest.h"

namespace snowsling::tests
{
namespace
{

constexpr float kLineZ = 100.0f;

// The asset holds a single clip, so the name a test looks for is certain to be the one picked.
std::shared_ptr<AudioClipAsset> Sound(const std::string& clip)
{
    auto asset = std::make_shared<AudioClipAsset>();
    asset->_clips.push_back(engine::AudioClip::Create(clip, 2.0f));
    return asset;
}

/// The pooled source playing `clip`, or null.
engine::AudioSource* SourcePlaying(const std::string& clip)
{
    for (engine::AudioSource* source : engine::FindObjectsOfType<engine::AudioSource>())
    {
        // Sources may have no clip, so that is tested before the name is read.
        if (source->clip() && source->clip()->name() == clip)
            return source;
    }
    return nullptr;
}

class LevelFinishTest : public LoggedGameTest
{
protected:
    void SetUp() override
    {
        LoggedGameTest::SetUp();
        const auto resources = dataDir / "resources";
        std::filesystem::create_directories(resources);
        // The root points at a directory made for the test, and it has to be set before the audio
        // manager starts.
        engine::Resources::SetRoot(resources);
        AudioManager::Initialize(); // no audio settings: sounds play unrouted
        // Messages logged during the setup are dropped, so that the tests count and search only
        // their own.
        log->Clear();
    }

    /// A static box of layer `layer` whose top face is at `top`, centred on (x, z).
    static void Slab(float x, float top, float z, int layer)
    {
        auto& object = engine::GameObject::Create("Slab");
        object.SetLayer(layer);
        // The box is 1 high and placed by its centre, hence half a unit below the wanted top.
        object.transform().SetPosition({x, top - 0.5f, z});
        object.AddComponent<engine::BoxCollider>().SetSize({4.0f, 1.0f, 4.0f});
    }

    template <typename T>
    T& Effect(engine::GameObject& root, const engine::Vector3& position)
    {
        auto& object = engine::GameObject::Create("Effect", &root.transform());
        object.transform().SetPosition(position);
        // With play on awake switched off, a playing system can only have been started by the
        // finish. It is added before T, so T finds it on its object.
        object.AddComponent<engine::ParticleSystem>().main().playOnAwake = false;
        return object.AddComponent<T>();
    }

    /// A level whose finish line (with the glow material, unless `withLine` is false) stands at
    /// x 0, z 100, with confetti laid out at x -5, 5 and 500 and one firework at x 1.
    LevelController& Level(bool withLine = true)
    {
        // Waking is held back until the batch ends on return, so the level wakes with its line,
        // effects and sounds already in place.
        engine::CreationBatch batch;
        auto& root = engine::GameObject::Create("Level");
        auto& level = root.AddComponent<LevelController>();
        if (withLine)
        {
            auto& line = engine::GameObject::Create("Line", &root.transform());
            line.transform().SetPosition({0.0f, 0.0f, kLineZ});
            line.AddComponent<engine::MeshRenderer>().SetSharedMaterial(
                std::make_shared<engine::Material>("Finish"));
            level.SetFinishLine(&line.transform());
        }
        confettis = {&Effect<FinishFX>(root, {-5.0f, 3.0f, kLineZ}),
                     &Effect<FinishFX>(root, {5.0f, 3.0f, kLineZ}),
                     &Effect<FinishFX>(root, {500.0f, 3.0f, kLineZ})};
        firework = &Effect<FinishFirework>(root, {1.0f, 40.0f, kLineZ + 2.0f});
        // Only the first confetti gets a sound, so a source with this clip belongs to it alone.
        confettis[0]->SetSound(Sound("confetti"));
        firework->SetSound(Sound("launch"));
        firework->SetExplosionSound(Sound("boom"));
        firework->SetExplosionDelay(0.5f);
        level.FinishFX().SetFinishSound(Sound("finish"));
        return level;
    }

    std::vector<FinishFX*> confettis;
    FinishFirework* firework = nullptr;
};

TEST_F(LevelFinishTest, EffectsArePlacedAroundTheCrossingPointAndPlayOneAfterAnother)
{
    // The crossing at x 2 shifts the confetti from -5 and 5 to -3 and 7, where these two slabs
    // give them ground at height 0. Nothing lies below the one at 500.
    Slab(-3.0f, 0.0f, kLineZ, 0);
    Slab(7.0f, 0.0f, kLineZ, 0);
    Slab(7.0f, 10.0f, kLineZ, 8); // on another layer: the confetti ray passes through it
    LevelController& level = Level();
    ASSERT_EQ(level.FinishFX().GroundConfettis().size(), 3u);
    ASSERT_EQ(level.FinishFX().Fireworks().size(), 1u);
    Frames(1);

    level.Finish({2.0f, 1.0f, kLineZ});
    EXPECT_EQ(confettis[0]->Position(), engine::Vector3(-3.0f, 0.0f, kLineZ));
    EXPECT_EQ(confettis[1]->Position(), engine::Vector3(7.0f, 0.0f, kLineZ));
    EXPECT_EQ(confettis[2]->Position(), engine::Vector3(500.0f, 3.0f, kLineZ)) << "no ground below: stays";
    // The height is only known to lie in a range, so the actual position is kept to compare the
    // explosion's with it later.
    const engine::Vector3 up = firework->Position();
    EXPECT_FLOAT_EQ(up.x, 3.0f);
    EXPECT_GE(up.y, 16.0f);
    EXPECT_LE(up.y, 31.0f);
    // The firework keeps its layout offset of 2 behind the line, and its x is 1 + 2 = 3.
    EXPECT_FLOAT_EQ(up.z, kLineZ + 2.0f);

    auto playing = [](FinishFX* effect) {
        return effect->gameObject().GetComponent<engine::ParticleSystem>()->isPlaying();
    };
    EXPECT_TRUE(playing(confettis[0]));
    EXPECT_FALSE(playing(confettis[1])) << "waits 0.1 s";
    EXPECT_TRUE(playing(firework)) << "the first firework goes at once";
    Frames(2, 0.1f);
    EXPECT_TRUE(playing(confettis[1]));
    Frames(2, 0.1f);
    EXPECT_TRUE(playing(confettis[2]));

    engine::AudioSource* confetti = SourcePlaying("confetti");
    ASSERT_NE(confetti, nullptr);
    EXPECT_EQ(confetti->transform().position(), engine::Vector3(-3.0f, 0.0f, kLineZ));
    EXPECT_FLOAT_EQ(confetti->minDistance(), 25.0f);
    EXPECT_FLOAT_EQ(confetti->maxDistance(), 500.0f);
    engine::AudioSource* launch = SourcePlaying("launch");
    ASSERT_NE(launch, nullptr);
    EXPECT_FLOAT_EQ(launch->minDistance(), 25.0f);
    // Four frames of 0.1 s have passed, short of the 0.5 s delay; the next three bring the time to
    // 0.7 s.
    EXPECT_EQ(SourcePlaying("boom"), nullptr) << "the explosion waits for its delay";
    Frames(3, 0.1f);
    engine::AudioSource* boom = SourcePlaying("boom");
    ASSERT_NE(boom, nullptr);
    EXPECT_EQ(boom->transform().position(), up);
    EXPECT_FLOAT_EQ(boom->minDistance(), 50.0f);
    EXPECT_FLOAT_EQ(boom->maxDistance(), 500.0f);
    ASSERT_NE(SourcePlaying("finish"), nullptr);
    EXPECT_FLOAT_EQ(SourcePlaying("finish")->spatialBlend(), 0.0f) << "the finish sound is not positional";

    // A second finish on the same level places the effects from their layout again.
    level.Finish({2.0f, 1.0f, kLineZ});
    // Had the shift been applied to the current places, the confetti would now be at x -1 and the
    // firework at 5.
    EXPECT_EQ(confettis[0]->Position(), engine::Vector3(-3.0f, 0.0f, kLineZ));
    EXPECT_FLOAT_EQ(firework->Position().x, 3.0f);
}

TEST_F(LevelFinishTest, TheFinishLineGlowsFromTheCrossingPointAndRestartPutsItBack)
{
    LevelController& level = Level();
    const std::shared_ptr<engine::Material> material = level.FinishFX().FinishMaterial();
    ASSERT_NE(material, nullptr);

    level.Finish({2.0f, 1.0f, kLineZ});
    EXPECT_EQ(material->GetVector("_ContactPosition"), engine::Vector4(2.0f, 1.0f, kLineZ, 0.0f));
    // A short frame goes first, then one of a second, which leaves the glow partway between 0 and
    // 20.
    Frames(1, 0.1f);
    Frames(1, 1.0f);
    const float threshold = material->GetFloat("_ContactThreshold");
    EXPECT_GT(threshold, 0.0f);
    EXPECT_LT(threshold, 20.0f);
    // Smoothness follows the threshold linearly, from 1 at threshold 0 to 20 at threshold 20; a
    // threshold of 10 would give 10.5.
    EXPECT_FLOAT_EQ(material->GetFloat("_ContactSmothenss"), threshold / 20.0f * 19.0f + 1.0f);
    // Three more seconds are enough for the glow to reach its end values.
    Frames(12, 0.25f);
    EXPECT_FLOAT_EQ(material->GetFloat("_ContactThreshold"), 20.0f);
    EXPECT_FLOAT_EQ(material->GetFloat("_ContactSmothenss"), 20.0f);

    level.Finish({2.0f, 1.0f, kLineZ});
    Frames(1, 0.1f);
    Frames(1, 1.0f);
    // Restart comes while the glow is running. The three seconds after it would carry a surviving
    // glow to 20, so the values at rest prove that it was stopped as well as reset.
    level.Restart();
    Frames(12, 0.25f);
    EXPECT_EQ(material->GetVector("_ContactPosition"), engine::Vector4(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(material->GetFloat("_ContactThreshold"), 0.0f) << "the glow was stopped";
    EXPECT_FLOAT_EQ(material->GetFloat("_ContactSmothenss"), 1.0f);
    EXPECT_EQ(log->Count(engine::LogType::Error), 0u);
}

TEST_F(LevelFinishTest, WithoutAFinishLineAnObjectNamedFinishlineStandsInOrTheGlowIsSkipped)
{
    struct Case
    {
        bool standIn;
        const char* error;
    };
    const Case cases[] = {{false, "Lost _finishline, prevent white screen crush"},
                          {true, "Lost _finishline, manual refresh"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.error);
        // Each case needs a fresh scene and an empty log. Tearing down first keeps the calls
        // paired with the framework's own SetUp before the test and TearDown after it.
        TearDown();
        SetUp();
        std::shared_ptr<engine::Material> standInMaterial;
        if (c.standIn)
        {
            auto& line = engine::GameObject::Create("finishline");
            line.transform().SetPosition({0.0f, 0.0f, kLineZ});
            auto& renderer = line.AddComponent<engine::MeshRenderer>();
            renderer.SetSharedMaterial(std::make_shared<engine::Material>("Finish"));
            // Asked back from the renderer, because the checks look at the material it hands out
            // rather than the one passed in.
            standInMaterial = renderer.material();
        }
        LevelController& level = Level(false);
        Frames(1);
        level.Finish({2.0f, 1.0f, kLineZ});
        EXPECT_TRUE(log->Contains(engine::LogType::Error, c.error));
        // The missing line costs only the glow: confetti and finish sound have to start in both
        // cases.
        EXPECT_TRUE(confettis[0]->gameObject().GetComponent<engine::ParticleSystem>()->isPlaying());
        EXPECT_NE(SourcePlaying("finish"), nullptr);
        if (c.standIn)
        {
            EXPECT_EQ(standInMaterial->GetVector("_ContactPosition"),
                      engine::Vector4(2.0f, 1.0f, kLineZ, 0.0f));
        }
        level.Restart();
    }
}

}
}
