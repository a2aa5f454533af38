#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Signal.h"

namespace engine
{

enum class LoadSceneMode
{
    Single,
    Additive
};

/// Progress of a scene load or unload. Completes during the frame loop's async stage
/// of a later frame than the one that asked for it.
class AsyncOperation
{
public:
    bool isDone() const { return _isDone; }
    float progress() const { return _isDone ? 1.0f : 0.0f; }
    /// The scene loaded or unloaded (null until done, and after an unload once freed).
    Scene* scene() const;
    /// Called once when the operation completes; if already done, call order is the caller's.
    Signal<AsyncOperation&> completed;

private:
    friend class SceneManager;
    bool _isDone = false;
    int _sceneHandle = 0;
};

using SceneBuilder = std::function<void(Scene& scene)>;

/// Scene registry and loading. Scenes are built by registered builder functions.
class SceneManager
{
public:
    /// Registers a loadable scene. A buildIndex of -1 makes it loadable by name only.
    static void RegisterScene(std::string name, int buildIndex, SceneBuilder builder);
    /// Whether a scene of this name is registered.
    static bool IsSceneLoadable(std::string_view name);
    static std::optional<std::string> SceneNameForBuildIndex(int buildIndex);

    /// Queues a load; the scene is built (its objects created, then woken in creation
    /// order) during the async stage of the next frame. Single mode unloads every other
    /// loaded scene first. Unknown names log an error and return null.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    /// Loads at once. Only outside the frame loop (start-up, tests); inside a frame it
    /// asserts, since freeing scenes under running callbacks is never safe.
    static Scene* LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    /// Queues an unload; its objects are destroyed during the async stage of the next
    /// frame. Unloading the last loaded scene is refused with an error (null result).
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene& scene);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);

    /// An empty loaded scene, made at once.
    static Scene& CreateScene(std::string name);

    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene& scene);
    static int sceneCount();
    static Scene* GetSceneAt(int index);
    static Scene* GetSceneByName(std::string_view name);
    static Scene* GetSceneByBuildIndex(int buildIndex);
    static Scene* GetSceneByHandle(int handle);

    /// Moves a root object to the scene kept across loads ("DontDestroyOnLoad").
    static void DontDestroyOnLoad(GameObject& root);
    /// Moves a root object to another loaded scene.
    static void MoveGameObjectToScene(GameObject& root, Scene& scene);
    /// The scene that receives new objects: the one being built, else the active one.
    static Scene& SceneForNewObjects();

    /// Every loaded scene, in load order, then the kept-across-loads scene if any.
    static std::vector<Scene*> AllScenes();

    template <typename T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false)
    {
        std::vector<T*> out;
        for (Scene* scene : AllScenes())
        {
            for (GameObject* root : scene->GetRootGameObjects())
                root->GetComponentsInChildren(out, includeInactive);
        }
        return out;
    }

    template <typename T>
    static T* FindObjectOfType(bool includeInactive = false)
    {
        for (Scene* scene : AllScenes())
        {
            for (GameObject* root : scene->GetRootGameObjects())
            {
                if (T* found = root->GetComponentInChildren<T>(includeInactive))
                    return found;
            }
        }
        return nullptr;
    }

    /// Raised after a scene's objects were built and woken, before their Start.
    static Signal<Scene&, LoadSceneMode>& sceneLoaded();
    /// Raised after a scene's objects were destroyed, with its name and handle.
    static Signal<const std::string&, int>& sceneUnloaded();
    /// Raised with the previous (possibly null) and the new active scene.
    static Signal<Scene*, Scene*>& activeSceneChanged();

    /// Runs the queued operations; the frame loop calls this in its async stage.
    static void ProcessPendingOperations();
    /// Destroys every scene at once (shutdown and tests).
    static void UnloadAllImmediately();
    static void ResetForTests();

private:
    static Scene* BuildScene(const std::string& name, LoadSceneMode mode);
    static void DestroyScene(Scene& scene);
};

/// Shorthands for the search over every loaded scene.
template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false)
{
    return SceneManager::FindObjectsOfType<T>(includeInactive);
}

template <typename T>
T* FindObjectOfType(bool includeInactive = false)
{
    return SceneManager::FindObjectOfType<T>(includeInactive);
}

}
