/*
 * Gathers registrations and callbacks, then hands them to a new ObjectResolver that does the
 * creating and injecting. Build indexes the registrations before it activates the container.
 */
#include "engine/di/ContainerBuilder.h"

#include <algorithm>

#include "engine/di/ObjectResolver.h"

namespace engine
{

ContainerBuilder::ContainerBuilder() = default;
ContainerBuilder::~ContainerBuilder() = default;

void ContainerBuilder::RegisterBuildCallback(std::function<void(IObjectResolver& resolver)> callback)
{
    // Calling an empty std::function would throw during the build, so it is dropped here.
    if (callback)
        _buildCallbacks.push_back(std::move(callback));
}

void ContainerBuilder::Install(const Installer& installer)
{
    if (installer)
        installer(*this);
}

void ContainerBuilder::Install(IInstaller& installer)
{
    installer.Install(*this);
}

bool ContainerBuilder::Exists(TypeId type) const
{
    for (const auto& r : _registrations)
    {
        // Once a registration has service bindings, only those count: a class bound just to an
        // interface is not found under its own type.
        if (r->services.empty() ? r->implementation == type
                                : std::any_of(r->services.begin(), r->services.end(),
                                              [&](const ServiceBinding& s) { return s.type == type; }))
            return true;
    }
    return false;
}

void ContainerBuilder::ThrowNullFactory(TypeId type)
{
    throw ContainerException("The factory registered for " + TypeName(type) + " returned null");
}

std::unique_ptr<ObjectResolver> ContainerBuilder::Build(ObjectResolver* parent)
{
    return Build(parent, nullptr);
}

std::unique_ptr<ObjectResolver> ContainerBuilder::Build(ObjectResolver* parent, LifetimeScope* scope)
{
    std::unique_ptr<ObjectResolver> container(new ObjectResolver(parent, scope));
    // Both lists leave the builder before activation, so it is empty even when Activate throws,
    // and a callback added meanwhile cannot change the list being run.
    auto callbacks = std::move(_buildCallbacks);
    _buildCallbacks.clear();
    container->Index(std::move(_registrations));
    _registrations.clear();
    // On failure the container ends here, disposing what it already made.
    container->Activate(callbacks);
    return container;
}

}
