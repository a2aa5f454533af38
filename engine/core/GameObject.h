#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SiblingList.h"

namespace engine
{

class Scene;
class Transform;

/// A node of the scene tree. Its Scene (for a root) or its parent owns it; it owns its
/// Transform, its components and its children. Create one with GameObject::Create.
class GameObject final : public Object
{
public:
    static constexpr int kLayerCount = 32;

    /// A new root object in the scene that receives new objects: the scene being built
    /// while a scene loads, else the active scene (an empty scene is made if none exists).
    static GameObject& Create(std::string name = "GameObject");
    /// A new child of `parent` with an identity local pose; the root scene when null.
    static GameObject& Create(std::string name, Transform* parent);
    /// A new root object of `scene`.
    static GameObject& Create(std::string name, Scene& scene);

    ~GameObject() override;

    Transform& transform() const { return *_transform; }
    Scene& scene() const { return *_scene; }

    int layer() const { return _layer; }
    void SetLayer(int layer);
    const std::string& tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    /// Runs Awake/OnEnable or OnDisable at once on every component below whose
    /// active-and-enabled state changes, parents before children.
    void SetActive(bool value);

    /// Adds a component. It wakes at once if this object is active (unless a creation
    /// batch is open, in which case it wakes when the batch closes). A behaviour takes its
    /// execution order key from T here (`T::kExecutionOrder`, see Behaviour), and which
    /// per-frame callbacks T overrides (only those are called, see CallbacksOf).
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args)
    {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
        static_assert(!DeclaresExecutionOrder<T> || std::is_base_of_v<Behaviour, T>,
                      "only a Behaviour has an execution order (kExecutionOrder)");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        if constexpr (std::is_base_of_v<Behaviour, T>)
        {
            static_cast<Behaviour&>(ref)._executionOrder = ExecutionOrderOf<T>();
            static_cast<Behaviour&>(ref)._callbacks = CallbacksOf<T>();
        }
        Attach(std::move(component));
        return ref;
    }

    template <typename T>
    T* GetComponent() const
    {
        for (const auto& c : _components)
        {
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->_destroyed)
                return t;
        }
        return nullptr;
    }

    template <typename T>
    bool TryGetComponent(T*& out) const
    {
        out = GetComponent<T>();
        return out != nullptr;
    }

    template <typename T>
    std::vector<T*> GetComponents() const
    {
        std::vector<T*> out;
        for (const auto& c : _components)
        {
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->_destroyed)
                out.push_back(t);
        }
        return out;
    }

    /// This object first, then its children depth-first in sibling order. Inactive
    /// objects (and everything below them) are skipped unless includeInactive.
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const
    {
        if (!includeInactive && !_activeInHierarchy)
            return;
        for (const auto& c : _components)
        {
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->_destroyed)
                out.push_back(t);
        }
        for (const auto& child : _children.items())
            child->GetComponentsInChildren(out, includeInactive);
    }

    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }

    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !_activeInHierarchy)
            return nullptr;
        if (T* own = GetComponent<T>())
            return own;
        for (const auto& child : _children.items())
        {
            if (T* found = child->template GetComponentInChildren<T>(includeInactive))
                return found;
        }
        return nullptr;
    }

    /// This object first, then its ancestors up to the root.
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const
    {
        for (const GameObject* o = this; o != nullptr; o = o->_parent)
        {
            if (!includeInactive && !o->_activeInHierarchy)
                continue;
            if (T* found = o->GetComponent<T>())
                return found;
        }
        return nullptr;
    }

    template <typename T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const
    {
        std::vector<T*> out;
        for (const GameObject* o = this; o != nullptr; o = o->_parent)
        {
            if (!includeInactive && !o->_activeInHierarchy)
                continue;
            for (T* t : o->GetComponents<T>())
                out.push_back(t);
        }
        return out;
    }

    /// Components in the order they were added (the Transform first).
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }
    /// Changes whenever a component is added to or removed from this object, so that a cache
    /// of what the components are (handlers of some kind, say) knows when to look again.
    std::uint32_t componentsVersion() const { return _componentsVersion; }
    /// Changes whenever a component is added to or removed from any object, so that a cache
    /// over many objects' components knows in one read that none of them changed.
    static std::uint64_t anyComponentsVersion();

    /// The first active object with this name in the loaded scenes, depth-first; or null.
    static GameObject* Find(std::string_view name);

    // Hierarchy storage; use Transform for hierarchy operations.
    GameObject* parentObject() const { return _parent; }
    const std::vector<std::unique_ptr<GameObject>>& childObjects() const { return _children.items(); }

private:
    friend class Transform;
    friend class Scene;
    friend class SceneManager;
    friend class Lifecycle;
    friend class SiblingList;

    GameObject(std::string name, Scene& scene);

    void Attach(std::unique_ptr<Component> component);
    /// Counts a change of this object's components (its own version and the process-wide one).
    void NoteComponentsChanged();
    void OnDestroyRequested() override;
    /// Recomputes activeInHierarchy below this object and runs the callbacks it implies.
    void RefreshActivation();
    void SetSceneRecursive(Scene& scene);
    /// Takes this object out of its owner (its parent's children, or its scene's roots).
    std::unique_ptr<GameObject> TakeFromOwner();

    Transform* _transform = nullptr;
    Scene* _scene = nullptr;
    GameObject* _parent = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
    SiblingList _children;
    std::size_t _siblingIndex = 0; // position in the owner's SiblingList, kept by that list
    std::string _tag = "Untagged";
    int _layer = 0;
    std::uint32_t _componentsVersion = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
};

}
