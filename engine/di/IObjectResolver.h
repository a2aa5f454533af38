#pragma once

#include <type_traits>
#include <vector>

#include "engine/di/InjectContext.h"
#include "engine/di/TypeId.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine
{

class Component;
class GameObject;
class Template;
class Transform;

/// What a built container offers: the objects it (or a parent) serves, injection of
/// components, and instantiation with injection. Game thread only.
class IObjectResolver
{
public:
    virtual ~IObjectResolver() = default;

    /// The object answering for T here or in a parent scope, made on first need (single
    /// instance). When several registrations answer for T, the last one made in the nearest
    /// scope wins. Throws ContainerException when nothing answers, or when building it fails.
    template <typename T>
    T& Resolve()
    {
        void* object = ResolveErased(TypeIdOf<T>());
        if (object == nullptr)
            detail::ThrowUnresolved(TypeIdOf<T>());
        return *static_cast<std::remove_cv_t<T>*>(object);
    }

    /// Like Resolve, but null when nothing answers for T. Failures while building the object
    /// still throw.
    template <typename T>
    T* TryResolve()
    {
        return static_cast<std::remove_cv_t<T>*>(ResolveErased(TypeIdOf<T>()));
    }

    /// Every object answering for T: the parents' registrations first, each scope in
    /// registration order.
    template <typename T>
    std::vector<T*> ResolveAll()
    {
        std::vector<void*> objects;
        ResolveAllErased(TypeIdOf<T>(), objects);
        std::vector<T*> out;
        out.reserve(objects.size());
        for (void* object : objects)
            out.push_back(static_cast<std::remove_cv_t<T>*>(object));
        return out;
    }

    /// Calls the component's injection methods when it has any (see Injectable); otherwise
    /// does nothing.
    virtual void Inject(Component& component) = 0;

    /// Injects every injectable component of root and below, depth first, inactive objects
    /// included. An object carrying another LifetimeScope is left to that scope: it is given
    /// this container's scope as parent (unless it names its own) and built at once when it
    /// runs automatically, injecting its own part of the tree.
    virtual void InjectGameObject(GameObject& root) = 0;

    /// Builds a copy of the template (see engine::Instantiate) and injects it before any of
    /// its components wake: Awake and OnEnable run once the copy is built and injected.
    GameObject& Instantiate(const Template& original, Transform* parent = nullptr)
    {
        return InstantiateErased(original, nullptr, nullptr, parent);
    }

    GameObject& Instantiate(const Template& original, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr)
    {
        return InstantiateErased(original, &position, &rotation, parent);
    }

    /// The object answering for `type` (as a pointer to that type), or null. Throws as Resolve.
    virtual void* ResolveErased(TypeId type) = 0;
    virtual void ResolveAllErased(TypeId type, std::vector<void*>& out) = 0;

protected:
    virtual GameObject& InstantiateErased(const Template& original, const Vector3* position,
                                          const Quaternion* rotation, Transform* parent) = 0;
};

}
