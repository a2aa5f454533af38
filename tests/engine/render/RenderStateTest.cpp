/*
 * Checks the state that rendering shares: global shader values, the fog settings kept for each
 * scene, and the overrides in a volume profile. Writes go through one entry point and are read
 * back through another, by name or by id, by active scene or by explicit scene. Defaults are taken
 * from a freshly built SceneRenderSettings, so the tests hold if those defaults change.
 */
#include "engine/render/RenderSettings.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/render/Shader.h"
#include "engine/render/Volume.h"
#include "tests/support/EngineTest.h"

namespace engine
{
namespace
{

using RenderStateTest = tests::EngineTest;

TEST_F(RenderStateTest, GlobalShaderValuesAndFogResetWithAllStatics)
{
    auto texture = std::make_shared<Texture>("_GlobalEffectRT", 512, 512);
    Shader::SetGlobalTexture("_GlobalEffectRT", texture);
    Shader::SetGlobalFloat("_OrthographicCamSize", 40.0f);
    // Set by id and read back by name below, while the float goes the other way, so both routes
    // must reach the same entry.
    Shader::SetGlobalVector(Shader::PropertyToID("_Position"), Vector4(1, 2, 3, 0));
    Shader::EnableKeyword("_SNOW");
    RenderSettings::SetFog(true);
    RenderSettings::SetFogDensity(0.05f);

    EXPECT_EQ(Shader::GetGlobalTexture("_GlobalEffectRT"), texture);
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat(Shader::PropertyToID("_OrthographicCamSize")), 40.0f);
    EXPECT_EQ(Shader::GetGlobalVector("_Position"), Vector4(1, 2, 3, 0));
    EXPECT_TRUE(Shader::IsKeywordEnabled("_SNOW"));
    EXPECT_FLOAT_EQ(RenderSettings::fogDensity(), 0.05f);

    ResetAllStatics();
    EXPECT_FALSE(Shader::HasGlobal("_OrthographicCamSize"));
    EXPECT_EQ(Shader::GetGlobalTexture("_GlobalEffectRT"), nullptr);
    EXPECT_FALSE(Shader::IsKeywordEnabled("_SNOW"));
    EXPECT_FALSE(RenderSettings::fog());
    EXPECT_FLOAT_EQ(RenderSettings::fogDensity(), SceneRenderSettings().fogDensity);
}

TEST_F(RenderStateTest, EachSceneKeepsItsOwnFogAndTheActiveOneIsCurrent)
{
    Scene& boot = SceneManager::CreateScene("Boot");
    Scene& level = SceneManager::CreateScene("Level");
    ASSERT_TRUE(SceneManager::SetActiveScene(boot));
    RenderSettings::SetFogDensity(0.01f);
    // Writes to a scene that is not active, which must not show in the current values.
    RenderSettings::ForScene(level).fogDensity = 0.03f;
    EXPECT_FLOAT_EQ(RenderSettings::fogDensity(), 0.01f);

    SceneManager::SetActiveScene(level);
    EXPECT_FLOAT_EQ(RenderSettings::fogDensity(), 0.03f);
    RenderSettings::SetFogColor(Color::white);
    SceneManager::SetActiveScene(boot);
    // White was set while the other scene was active, so this one still has its default.
    EXPECT_EQ(RenderSettings::fogColor(), SceneRenderSettings().fogColor);

    SceneManager::UnloadSceneAsync(level);
    Frames(2);
    // Reusing the name must not bring back the density of 0.03 from the unloaded scene.
    Scene& again = SceneManager::CreateScene("Level");
    EXPECT_FLOAT_EQ(RenderSettings::ForScene(again).fogDensity, SceneRenderSettings().fogDensity);
}

TEST_F(RenderStateTest, VolumeOverridesClampAndRecordTheirSwitch)
{
    auto& volume = GameObject::Create("Post").AddComponent<Volume>();
    auto profile = std::make_shared<VolumeProfile>();
    volume.SetSharedProfile(profile);
    ChromaticAberration& ca = profile->Add<ChromaticAberration>(false);
    // Adding a type that is already present returns the existing component.
    EXPECT_EQ(&profile->Add<ChromaticAberration>(), &ca);

    ChromaticAberration* found = nullptr;
    ASSERT_TRUE(volume.profile().TryGet(found));
    EXPECT_EQ(found, &ca);
    EXPECT_FALSE(ca.intensity.overrideState());
    // The value is limited to the range 0 to 1, so 1.7 becomes 1 and the later -0.5 becomes 0.
    // Override also turns the switch on, which was off because the component was added with false.
    ca.intensity.Override(1.7f);
    EXPECT_FLOAT_EQ(ca.intensity.value(), 1.0f);
    EXPECT_TRUE(ca.intensity.overrideState());
    ca.intensity.SetValue(-0.5f);
    EXPECT_FLOAT_EQ(ca.intensity.value(), 0.0f);

    EXPECT_TRUE(profile->Add<Bloom>(true).intensity.overrideState());
    EXPECT_FALSE(profile->Has<Vignette>());
}

}
}
