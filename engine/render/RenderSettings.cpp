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
    std::map<int, SceneRenderSettings> byScene;   // by scene handle
    SceneRenderSettings withoutScene;
    bool registered = false;
    bool listening = false;
};

SettingsState g_settings;

// Forget unloaded scenes, so that their settings never outlive them.
void OnSceneUnloaded(const std::string&, int handle)
{
    g_settings.byScene.erase(handle);
}

void EnsureRegistered()
{
    if (!g_settings.registered)
    {
        g_settings.registered = true;
        RegisterStaticReset(&RenderSettings::ResetForTests);
    }
    if (!g_settings.listening)
    {
        // The scene manager's reset drops its handlers; ours resets this flag after it.
        g_settings.listening = true;
        SceneManager::sceneUnloaded().Connect<&OnSceneUnloaded>();
    }
}

}

SceneRenderSettings& RenderSettings::ForScene(const Scene& scene)
{
    EnsureRegistered();
    return g_settings.byScene[scene.handle()];
}

SceneRenderSettings& RenderSettings::current()
{
    EnsureRegistered();
    Scene* active = SceneManager::GetActiveScene();
    return active != nullptr ? ForScene(*active) : g_settings.withoutScene;
}

void RenderSettings::ResetForTests()
{
    g_settings.byScene.clear();
    g_settings.withoutScene = SceneRenderSettings();
    g_settings.listening = false;
}

}
