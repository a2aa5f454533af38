/*
 * Keeps the registered scene builders, the loaded scenes and the queued requests in one
 * process-wide state. Asynchronous loads and unloads are queued, and ProcessPendingOperations
 * carries them out in a later frame through BuildScene and DestroyScene; LoadScene builds at once,
 * outside the frame loop. While a builder runs, new objects go to the scene being built, otherwise
 * to the active one. The scene kept across loads sits outside the list of loaded scenes, so a
 * Single load, the scene count and the lookups by name or build index pass it by.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Loop.h"
#include "engine/core/Ref.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/TimeControl.h"

namespace engine
{

namespace
{

// The name is the key. A negative build index marks a scene that can be loaded by name but not by
// index.
struct RegisteredScene
{
    std::string name;
    int buildIndex = -1;
    SceneBuilder builder;
};

// A queued request. A load uses name and mode; an unload finds its scene by handle, so a scene
// that is gone by then is simply not found. The operation is shared with the caller, who may drop
// it early.
struct PendingOperation
{
    enum class Kind
    {
        Load,
        Unload
    };
    Kind kind = Kind::Load;
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Single;
    int sceneHandle = 0;
    int requestFrame = 0;
    std::shared_ptr<AsyncOperation> operation;
};

struct SceneManagerState
{
    std::vector<RegisteredScene> registry;
    std::vector<std::unique_ptr<Scene>> scenes; // loaded, in load order
    std::unique_ptr<Scene> keptAcrossLoads;
    // Points into scenes or is null; the scene kept across loads is refused as active.
    Scene* active = nullptr;
    Scene* building = nullptr;
    // Starts at 1 because handle 0 stands for no scene.
    int nextHandle = 1;
    std::vector<PendingOperation> pending;
    Signal<Scene&, LoadSceneMode> sceneLoaded;
    Signal<const std::string&, int> sceneUnloaded;
    Signal<Scene*, Scene*> activeSceneChanged;

    // The host unloads every scene before exit (Application::Shutdown). Anything still
    // loaded here is left to the operating system: freeing it would run destructors
    // against other libraries' statics whose destruction order is unknown.
    ~SceneManagerState()
    {
        for (auto& scene : scenes)
            static_cast<void>(scene.release());
        static_cast<void>(keptAcrossLoads.release());
    }
};

SceneManagerState g_scenes;

// The result points into the registry vector, so it must not be held across a RegisterScene call,
// which may move the entries.
const RegisteredScene* FindRegistered(std::string_view name)
{
    for (const auto& entry : g_scenes.registry)
    {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

bool IsRegisteredOrReport(std::string_view name)
{
    if (FindRegistered(name) != nullptr)
        return true;
    Debug::LogError(std::string("Scene '") + std::string(name) +
                    "' couldn't be loaded because it has not been added to the build settings.");
    return false;
}

void ChangeActive(Scene* scene)
{
    Scene* previous = g_scenes.active;
    if (previous == scene)
        return;
    // Stored before the signal is raised, so a handler that asks for the active scene gets the new
    // one. Either argument of the signal can be null.
    g_scenes.active = scene;
    g_scenes.activeSceneChanged.Invoke(previous, scene);
}

}

Scene* AsyncOperation::scene() const
{
    // Looked up anew on each call, so this turns null once the scene is unloaded.
    return SceneManager::GetSceneByHandle(_sceneHandle);
}

void SceneManager::RegisterScene(std::string name, int buildIndex, SceneBuilder builder)
{
    for (auto& entry : g_scenes.registry)
    {
        // A repeated name replaces the index and builder in place, so names stay unique; scenes
        // already loaded from the old entry are not touched.
        if (entry.name == name)
        {
            entry.buildIndex = buildIndex;
            entry.builder = std::move(builder);
            return;
        }
    }
    g_scenes.registry.push_back({std::move(name), buildIndex, std::move(builder)});
}

bool SceneManager::IsSceneLoadable(std::string_view name)
{
    return FindRegistered(name) != nullptr;
}

std::optional<std::string> SceneManager::SceneNameForBuildIndex(int buildIndex)
{
    // Several entries may carry a negative index, so it names no particular scene.
    if (buildIndex < 0)
        return std::nullopt;
    for (const auto& entry : g_scenes.registry)
    {
        if (entry.buildIndex == buildIndex)
            return entry.name;
    }
    return std::nullopt;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode)
{
    if (!IsRegisteredOrReport(name))
        return nullptr;
    PendingOperation op;
    op.kind = PendingOperation::Kind::Load;
    op.name = std::string(name);
    op.mode = mode;
    op.requestFrame = Time::frameCount();
    op.operation = std::make_shared<AsyncOperation>();
    // The queue gets a copy that shares the operation, so the caller sees the same object that is
    // later marked done. Equal requests are not merged: asking twice loads twice.
    g_scenes.pending.push_back(op);
    return op.operation;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode)
{
    auto name = SceneNameForBuildIndex(buildIndex);
    if (!name)
    {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) +
                        " couldn't be loaded because it has not been added to the build settings.");
        return nullptr;
    }
    return LoadSceneAsync(*name, mode);
}

Scene* SceneManager::LoadScene(std::string_view name, LoadSceneMode mode)
{
    ENGINE_ASSERT_MSG(!Loop::IsInFrame(), "LoadScene runs outside the frame loop; use LoadSceneAsync");
    if (!IsRegisteredOrReport(name))
        return nullptr;
    // The name is copied because the view may point at the name of a loaded scene, which a Single
    // load frees before the new scene is made.
    return BuildScene(std::string(name), mode);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene& scene)
{
    if (!scene.isLoaded() || &scene == g_scenes.keptAcrossLoads.get())
    {
        Debug::LogError("Scene to unload is invalid");
        return nullptr;
    }
    // The scene kept across loads is not in this count, so it cannot serve as the one that
    // remains.
    if (sceneCount() <= 1)
    {
        Debug::LogError("Unloading the last loaded scene " + scene.name() + ", is not supported.");
        return nullptr;
    }
    PendingOperation op;
    op.kind = PendingOperation::Kind::Unload;
    op.name = scene.name();
    op.sceneHandle = scene.handle();
    op.requestFrame = Time::frameCount();
    op.operation = std::make_shared<AsyncOperation>();
    // Set at once, so the operation can give its scene while the unload waits; a load gets its
    // handle after building.
    op.operation->_sceneHandle = scene.handle();
    g_scenes.pending.push_back(op);
    return op.operation;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name)
{
    // With duplicate names this picks the scene loaded earliest.
    Scene* scene = GetSceneByName(name);
    if (scene == nullptr)
    {
        Debug::LogError("Scene to unload is invalid");
        return nullptr;
    }
    return UnloadSceneAsync(*scene);
}

Scene& SceneManager::CreateScene(std::string name)
{
    auto scene = std::make_unique<Scene>(std::move(name), -1, g_scenes.nextHandle++);
    scene->_isLoaded = true;
    Scene& ref = *scene;
    g_scenes.scenes.push_back(std::move(scene));
    // The scene is already in the list here, so handlers of the change can find it. An existing
    // active scene keeps its place, and sceneLoaded is not raised for scenes made this way.
    if (g_scenes.active == nullptr)
        ChangeActive(&ref);
    return ref;
}

Scene* SceneManager::GetActiveScene()
{
    return g_scenes.active;
}

bool SceneManager::SetActiveScene(Scene& scene)
{
    // A scene still being built does not count as loaded, so a builder cannot make its own scene
    // active.
    if (!scene.isLoaded() || &scene == g_scenes.keptAcrossLoads.get())
    {
        Debug::LogError("SceneManager.SetActiveScene failed; scene '" + scene.name() +
                        "' is not loaded and therefore cannot be set active");
        return false;
    }
    ChangeActive(&scene);
    return true;
}

int SceneManager::sceneCount()
{
    return static_cast<int>(g_scenes.scenes.size());
}

Scene* SceneManager::GetSceneAt(int index)
{
    if (index < 0 || index >= sceneCount())
        return nullptr;
    return g_scenes.scenes[static_cast<std::size_t>(index)].get();
}

Scene* SceneManager::GetSceneByName(std::string_view name)
{
    for (const auto& scene : g_scenes.scenes)
    {
        if (scene->name() == name)
            return scene.get();
    }
    return nullptr;
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex)
{
    for (const auto& scene : g_scenes.scenes)
    {
        if (scene->buildIndex() == buildIndex)
            return scene.get();
    }
    return nullptr;
}

Scene* SceneManager::GetSceneByHandle(int handle)
{
    if (handle == 0)
        return nullptr;
    // Unlike the lookups by name and build index, this also finds the scene kept across loads.
    for (Scene* scene : AllScenes())
    {
        if (scene->handle() == handle)
            return scene;
    }
    return nullptr;
}

void SceneManager::DontDestroyOnLoad(GameObject& root)
{
    if (root.parentObject() != nullptr)
    {
        Debug::LogWarning(
            "DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
        return;
    }
    // Made on first use, so a run that keeps nothing across loads has no such scene.
    if (!g_scenes.keptAcrossLoads)
    {
        g_scenes.keptAcrossLoads = std::make_unique<Scene>("DontDestroyOnLoad", -1, g_scenes.nextHandle++);
        g_scenes.keptAcrossLoads->_isLoaded = true;
    }
    MoveGameObjectToScene(root, *g_scenes.keptAcrossLoads);
}

void SceneManager::MoveGameObjectToScene(GameObject& root, Scene& scene)
{
    if (root.parentObject() != nullptr)
    {
        Debug::LogError("Gameobject is not a root in a scene");
        return;
    }
    // Returning early leaves the root at its present place among its siblings.
    if (&root.scene() == &scene)
        return;
    // Between these two calls the local pointer is the sole owner of the root.
    auto owned = root.scene().TakeRoot(root);
    scene.AddRoot(std::move(owned));
}

Scene& SceneManager::SceneForNewObjects()
{
    // The scene being built wins over the active one: an Additive load leaves another scene active
    // while its builder makes objects. With neither, CreateScene makes a scene that also becomes
    // active.
    if (g_scenes.building != nullptr)
        return *g_scenes.building;
    if (g_scenes.active != nullptr)
        return *g_scenes.active;
    return CreateScene("Untitled");
}

std::vector<Scene*> SceneManager::AllScenes()
{
    std::vector<Scene*> out;
    out.reserve(g_scenes.scenes.size() + 1);
    for (const auto& scene : g_scenes.scenes)
        out.push_back(scene.get());
    if (g_scenes.keptAcrossLoads)
        out.push_back(g_scenes.keptAcrossLoads.get());
    return out;
}

Signal<Scene&, LoadSceneMode>& SceneManager::sceneLoaded()
{
    return g_scenes.sceneLoaded;
}

Signal<const std::string&, int>& SceneManager::sceneUnloaded()
{
    return g_scenes.sceneUnloaded;
}

Signal<Scene*, Scene*>& SceneManager::activeSceneChanged()
{
    return g_scenes.activeSceneChanged;
}

Scene* SceneManager::BuildScene(const std::string& name, LoadSceneMode mode)
{
    const RegisteredScene* entry = FindRegistered(name);
    if (entry == nullptr)
        return nullptr;
    // Copied out of the registry because destroy callbacks and the builder itself may register
    // scenes and move the entry.
    SceneBuilder builder = entry->builder;
    const int buildIndex = entry->buildIndex;

    if (mode == LoadSceneMode::Single)
    {
        // The list is read again on each pass, so scenes added by destroy callbacks go too. With A
        // active and B loaded after it, the active scene goes from A to B, then to null, then to
        // the new scene, raising activeSceneChanged each time.
        while (!g_scenes.scenes.empty())
            DestroyScene(*g_scenes.scenes.front());
    }

    auto owned = std::make_unique<Scene>(name, buildIndex, g_scenes.nextHandle++);
    Scene& scene = *owned;
    g_scenes.scenes.push_back(std::move(owned));
    Ref<Scene> handle(&scene);

    // Saved and put back, so a build started inside another returns to the outer scene.
    Scene* previousBuilding = g_scenes.building;
    g_scenes.building = &scene;
    {
        // The batch ends with this block, after the scene is marked loaded and before building is
        // put back, so objects made as it closes still land in this scene.
        CreationBatch batch;
        if (builder)
        {
            try
            {
                // A failed assertion is passed on, after building is put back. Other standard
                // exceptions are logged, and the scene stays loaded with whatever the builder had
                // made.
                builder(scene);
            }
            catch (const AssertionError&)
            {
                g_scenes.building = previousBuilding;
                throw;
            }
            catch (const std::exception& e)
            {
                Debug::LogException(e);
            }
        }
        scene._isLoaded = true;
    }
    g_scenes.building = previousBuilding;
    if (!handle)
        return nullptr;

    if (mode == LoadSceneMode::Single)
        detail::g_time.levelLoadTime = detail::g_time.time; // Time::timeSinceLevelLoad counts from here
    // An Additive load leaves the active scene alone unless there is none.
    if (mode == LoadSceneMode::Single || g_scenes.active == nullptr)
        ChangeActive(&scene);
    g_scenes.sceneLoaded.Invoke(scene, mode);
    // Read through the handle because a sceneLoaded handler may have brought the scene down.
    return handle.TryGet();
}

void SceneManager::DestroyScene(Scene& scene)
{
    // Copied now because the scene is freed before sceneUnloaded is raised.
    const std::string name = scene.name();
    const int handle = scene.handle();
    // Walks a copy of the root list, since destroying a root changes the list itself.
    for (GameObject* root : scene.GetRootGameObjects())
        Lifecycle::DestroyImmediately(*root);
    // Destroy callbacks may have made new roots; free those without callbacks.
    scene._roots.Clear();
    scene._isLoaded = false;

    if (&scene == g_scenes.keptAcrossLoads.get())
    {
        g_scenes.keptAcrossLoads.reset();
    }
    else
    {
        auto it = std::find_if(g_scenes.scenes.begin(), g_scenes.scenes.end(),
                               [&](const auto& s) { return s.get() == &scene; });
        // Taken out of the list before the active scene changes, so handlers no longer find it
        // there, yet their previous-scene pointer stays valid until this block ends. The oldest
        // remaining scene becomes active.
        std::unique_ptr<Scene> owned = std::move(*it);
        g_scenes.scenes.erase(it);
        if (g_scenes.active == owned.get())
            ChangeActive(g_scenes.scenes.empty() ? nullptr : g_scenes.scenes.front().get());
    }
    g_scenes.sceneUnloaded.Invoke(name, handle);
}

void SceneManager::ProcessPendingOperations()
{
    if (g_scenes.pending.empty())
        return;
    const int frame = Time::frameCount();
    // The queue is taken over first, so builders and completed handlers can queue new requests
    // without disturbing this loop.
    std::vector<PendingOperation> work = std::move(g_scenes.pending);
    g_scenes.pending.clear();
    std::vector<PendingOperation> later;
    for (auto& op : work)
    {
        // A request made in frame 10 is held back while the frame is still 10 and runs when this
        // is called in frame 11.
        if (op.requestFrame >= frame)
        {
            later.push_back(std::move(op));
            continue;
        }
        if (op.kind == PendingOperation::Kind::Load)
        {
            Scene* scene = BuildScene(op.name, op.mode);
            op.operation->_sceneHandle = scene != nullptr ? scene->handle() : 0;
        }
        else if (Scene* scene = GetSceneByHandle(op.sceneHandle))
        {
            // If the scene has already gone, this is skipped and the operation still completes.
            DestroyScene(*scene);
        }
        // Marked done before the signal, with the handle already set, so handlers see the finished
        // state. A load that gave no scene completes too, with handle 0.
        op.operation->_isDone = true;
        op.operation->completed.Invoke(*op.operation);
    }
    // Operations asked for while these ran wait for a later frame, after the older ones.
    later.insert(later.end(), std::make_move_iterator(g_scenes.pending.begin()),
                 std::make_move_iterator(g_scenes.pending.end()));
    g_scenes.pending = std::move(later);
}

void SceneManager::UnloadAllImmediately()
{
    // Goes from newest to oldest, so an active first scene stays active until its own turn; the
    // scene kept across loads goes last.
    while (!g_scenes.scenes.empty())
        DestroyScene(*g_scenes.scenes.back());
    if (g_scenes.keptAcrossLoads)
        DestroyScene(*g_scenes.keptAcrossLoads);
    g_scenes.active = nullptr;
}

void SceneManager::ResetForTests()
{
    g_scenes.pending.clear();
    // Signals are cleared before the unload, so its teardown does not reach handlers left by a
    // test. Requests dropped above are not marked done.
    g_scenes.sceneLoaded.Clear();
    g_scenes.sceneUnloaded.Clear();
    g_scenes.activeSceneChanged.Clear();
    UnloadAllImmediately();
    g_scenes.registry.clear();
    g_scenes.building = nullptr;
    // Reset after the unload because destroy callbacks may create scenes, which use up handles.
    g_scenes.nextHandle = 1;
}

}
