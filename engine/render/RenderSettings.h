#pragma once

#include <memory>

#include "engine/math/Color.h"
#include "engine/render/Material.h"

namespace engine
{

class Scene;

enum class FogMode
{
    Linear = 1,
    Exponential,
    ExponentialSquared
};

/// The look of one scene: fog, ambient light, skybox.
struct SceneRenderSettings
{
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    FogMode fogMode = FogMode::ExponentialSquared;
    /// For the exponential modes.
    float fogDensity = 0.01f;
    /// For the linear mode, in world units from the camera.
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    Color ambientLight{0.212f, 0.227f, 0.259f, 1.0f};
    float ambientIntensity = 1.0f;
    /// Null: no skybox.
    std::shared_ptr<Material> skybox;
};

/// Scene lighting settings. Every scene has its own (defaults until set); the static
/// accessors read and write those of the active scene, so a level that becomes active
/// brings its own fog. Without any active scene they act on one process-wide set.
/// ResetAllStatics restores the defaults everywhere.
struct RenderSettings
{
    RenderSettings() = delete;

    /// The settings of the active scene (or the process-wide set when there is none).
    static SceneRenderSettings& current();
    /// A scene's settings, for builders setting up a scene that is not active yet.
    static SceneRenderSettings& ForScene(const Scene& scene);

    static bool fog() { return current().fog; }
    static void SetFog(bool value) { current().fog = value; }
    static Color fogColor() { return current().fogColor; }
    static void SetFogColor(const Color& value) { current().fogColor = value; }
    static FogMode fogMode() { return current().fogMode; }
    static void SetFogMode(FogMode value) { current().fogMode = value; }
    static float fogDensity() { return current().fogDensity; }
    static void SetFogDensity(float value) { current().fogDensity = value; }
    static float fogStartDistance() { return current().fogStartDistance; }
    static void SetFogStartDistance(float value) { current().fogStartDistance = value; }
    static float fogEndDistance() { return current().fogEndDistance; }
    static void SetFogEndDistance(float value) { current().fogEndDistance = value; }
    static Color ambientLight() { return current().ambientLight; }
    static void SetAmbientLight(const Color& value) { current().ambientLight = value; }
    static float ambientIntensity() { return current().ambientIntensity; }
    static void SetAmbientIntensity(float value) { current().ambientIntensity = value; }
    static std::shared_ptr<Material> skybox() { return current().skybox; }
    static void SetSkybox(std::shared_ptr<Material> value) { current().skybox = std::move(value); }

    static void ResetForTests();
};

}
