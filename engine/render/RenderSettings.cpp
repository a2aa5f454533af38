#include "engine/render/RenderSettings.h"

#include <map>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"

namespace engine
{

namespace
{

struct SettingsState
{
    std::map<int, SceneRenderSettings> byScene; // by scene handle
    SceneRenderSettings withoutScene;
    bool listening = false;
};

ProcessState<SettingsState> g_settings{[](SettingsState& settings) {
    settings.byScene.clear();
    settings.withoutScene = SceneRenderSettings();
    settings.listening = false;
}};

// Forget unloaded scenes, so that their settings never outlive them.
void OnSceneUnloaded(const std::string&, int handle)
{
    g_settings->byScene.erase(handle);
}

/// The settings, listening for unloaded scenes.
SettingsState& Listening()
{
    SettingsState& settings = *g_settings;
    if (!settings.listening)
    {
        // The scene manager's reset drops its handlers; ours resets this flag after it.
        settings.listening = true;
        SceneManager::sceneUnloaded().Connect<&OnSceneUnloaded>();
    }
    return settings;
}

}

SceneRenderSettings& RenderSettings::ForScene(const Scene& scene)
{
    return Listening().byScene[scene.handle()];
}

SceneRenderSettings& RenderSettings::current()
{
    SettingsState& settings = Listening();
    Scene* active = SceneManager::GetActiveScene();
    return active != nullptr ? ForScene(*active) : settings.withoutScene;
}

void RenderSettings::ResetForTests()
{
    g_settings.ResetNow();
}

}
