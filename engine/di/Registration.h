#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/di/InjectContext.h"
#include "engine/di/TypeId.h"

namespace engine
{

class IDisposable;

enum class RegistrationKind
{
    Created, // made by the container through the class's constructor
    Factory, // made by a function given at registration
    Instance, // a ready object given at registration
    Component // a scene component given at registration, injected at build
};

/// One type the registration answers for, and how to turn the stored object into it.
struct ServiceBinding
{
    TypeId type;
    void* (*cast)(void* object) = nullptr;
};

/// One registration of a builder, then of the container built from it. Internal to the
/// container; filled through RegistrationBuilder.
struct Registration
{
    TypeId implementation;
    RegistrationKind kind = RegistrationKind::Created;
    std::vector<ServiceBinding> services;
    void* (*selfCast)(void* object) = nullptr;
    std::vector<InjectParameter> parameters;

    /// Created and Factory: makes the object (a pointer to the implementation type).
    std::function<void*(const InjectContext&)> create;
    /// Set when the container owns what `create` made.
    void (*destroy)(void* object) = nullptr;
    /// Set when the implementation is an IDisposable.
    IDisposable* (*asDisposable)(void* object) = nullptr;
    /// Components and instances: calls the injection methods, if the type has any.
    void (*inject)(void* object, IObjectResolver& resolver) = nullptr;

    /// Components: the object whose destruction invalidates this registration.
    Ref<Object> owner;
    bool hasOwner = false;
    /// Components, and instances that are components: injected through this registration, so
    /// a scope's walk of its tree leaves them out.
    Ref<Object> sceneObject;
    /// Shared instances: keeps the object alive as long as the registration.
    std::shared_ptr<void> keepAlive;

    void* instance = nullptr;
    bool building = false;

    /// False once the component it names was destroyed.
    bool IsLive() const { return !hasOwner || owner.TryGetAlive() != nullptr; }
};

}
