/*
 * Builds, activates and tears down the nodes of the scene tree, each held by a unique_ptr in its
 * parent or, for a root, in its scene. Every node caches its scene and whether it is active in the
 * hierarchy, so a change higher up has to be pushed down through the subtree, as SetSceneRecursive
 * and RefreshActivation do. Component callbacks are left to Lifecycle, which is called once the
 * node's own state is up to date, because those callbacks may change the tree again.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Debug.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"

namespace engine
{

// The Transform is put in directly rather than through Attach, so it raises no version and
// Lifecycle is not told of it. It takes slot 0, and its own transform pointer refers to itself.
GameObject::GameObject(std::string name, Scene& scene) : Object(std::move(name)), _scene(&scene)
{
    auto transform = std::make_unique<Transform>();
    _transform = transform.get();
    transform->_gameObject = this;
    transform->_transform = transform.get();
    _components.push_back(std::move(transform));
}

GameObject::~GameObject()
{
    // Children and components go first; their handles read null from here on.
    _children.Clear();
    // A subtree freed without its destroy callbacks (roots made while a scene is torn down)
    // still ends its components' routines while every component is whole: from ~Component the
    // derived part would already be gone under the routines' clean-up.
    for (std::size_t i = 0; i < _components.size(); ++i)
        Guarded([&] { static_cast<Object&>(*_components[i]).RaiseDestroyNotice(); });
    // Popping from the back destroys components in reverse order of adding, so the Transform goes
    // last and the others can still reach it while they are destroyed.
    while (!_components.empty())
        _components.pop_back();
}

GameObject& GameObject::Create(std::string name)
{
    return Create(std::move(name), SceneManager::SceneForNewObjects());
}

GameObject& GameObject::Create(std::string name, Scene& scene)
{
    // The constructor is private, so std::make_unique could not call it.
    auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name), scene));
    GameObject& ref = *object;
    scene.AddRoot(std::move(object));
    return ref;
}

GameObject& GameObject::Create(std::string name, Transform* parent)
{
    if (parent == nullptr)
        return Create(std::move(name));
    GameObject& parentObject = parent->gameObject();
    auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name), *parentObject._scene));
    GameObject& ref = *object;
    ref._parent = &parentObject;
    // Copied without RefreshActivation, as the new object has no added components to call yet.
    // Under an inactive parent it starts with _activeSelf true and _activeInHierarchy false, and
    // becomes active together with the parent.
    ref._activeInHierarchy = parentObject._activeInHierarchy;
    parentObject._children.Add(std::move(object));
    return ref;
}

void GameObject::SetLayer(int layer)
{
    // Layers 0 to 31 are accepted; 32 or -1 logs an error and keeps the old layer.
    if (layer < 0 || layer >= kLayerCount)
    {
        Debug::LogError(
            "A game object can only be in one layer. The layer needs to be in the range [0...31]");
        return;
    }
    _layer = layer;
}

void GameObject::SetActive(bool value)
{
    if (_activeSelf == value)
        return;
    _activeSelf = value;
    RefreshActivation();
}

void GameObject::RefreshActivation()
{
    const bool now = _activeSelf && (_parent == nullptr || _parent->_activeInHierarchy);
    const bool was = _activeInHierarchy;
    // Stored before any callback runs, so callbacks read the new state and a nested SetActive
    // compares against it.
    _activeInHierarchy = now;
    if (now != was)
    {
        // Index loops: callbacks may add components or children while we walk.
        for (std::size_t i = 0; i < _components.size(); ++i)
        {
            Component& component = *_components[i];
            if (now)
                Lifecycle::Activate(component);
            else
                Lifecycle::Deactivate(component);
            if (_activeInHierarchy != now)
                return; // a callback flipped this object again and has already cascaded
        }
    }
    // Each child reads this object's flag, so it must be final by now. A child with _activeSelf
    // false under a parent being switched off goes from false to false and gets no callbacks.
    for (std::size_t i = 0; i < _children.size(); ++i)
        _children.items()[i]->RefreshActivation();
}

namespace
{

ProcessState<std::uint64_t> g_anyComponentsVersion;

}

std::uint64_t GameObject::anyComponentsVersion()
{
    return *g_anyComponentsVersion;
}

void GameObject::NoteComponentsChanged()
{
    // The first counter serves caches of this object, the second caches that span many objects.
    // Compare them for inequality only, as they can wrap around.
    ++_componentsVersion;
    ++*g_anyComponentsVersion;
}

void GameObject::Attach(std::unique_ptr<Component> component)
{
    Component& ref = *component;
    ref._gameObject = this;
    ref._transform = _transform;
    _components.push_back(std::move(component));
    NoteComponentsChanged();
    // Comes last because it may wake the component at once: its callbacks need the back pointers,
    // and caches they consult must already see the new version.
    Lifecycle::OnAttached(ref);
}

void GameObject::OnDestroyRequested()
{
    // Mark the whole subtree now so nothing below gets another update this frame.
    struct Marker
    {
        // Recursion needs a named function, and a struct local to a member function may touch the
        // private members.
        static void Mark(GameObject& object)
        {
            object._destroyMarked = true;
            for (auto& component : object._components)
                component->_destroyMarked = true;
            for (const auto& child : object._children.items())
                Mark(*child);
        }
    };
    Marker::Mark(*this);
    // Only the top of the subtree is queued here; the objects below it are marked but stay owned
    // by their parents.
    Lifecycle::QueueDestroy(*this);
}

// Needed when a subtree changes scene: each node keeps its own pointer, and a root uses it to find
// its owner.
void GameObject::SetSceneRecursive(Scene& scene)
{
    _scene = &scene;
    for (const auto& child : _children.items())
        child->SetSceneRecursive(scene);
}

// The caller becomes the sole owner; letting the result go out of scope destroys the object and
// everything below it.
std::unique_ptr<GameObject> GameObject::TakeFromOwner()
{
    if (_parent == nullptr)
        return _scene->TakeRoot(*this);
    return _parent->_children.Take(*this);
}

GameObject* GameObject::Find(std::string_view name)
{
    struct Search
    {
        static GameObject* In(GameObject& object, std::string_view name)
        {
            // Prunes the whole subtree, since nothing below an inactive object is active. If
            // inactive "A" and active "B" each hold a "Door", the one under "B" is found.
            if (!object._activeInHierarchy)
                return nullptr;
            // Tested before the children, so a parent wins over a descendant with the same name.
            if (object.name() == name)
                return &object;
            for (const auto& child : object._children.items())
            {
                if (GameObject* found = In(*child, name))
                    return found;
            }
            return nullptr;
        }
    };
    for (Scene* scene : SceneManager::AllScenes())
    {
        for (GameObject* root : scene->GetRootGameObjects())
        {
            if (GameObject* found = Search::In(*root, name))
                return found;
        }
    }
    return nullptr;
}

}
