#pragma once

#include <functional>

namespace engine
{

class ContainerBuilder;

/// Adds a group of registrations to a builder (a feature's wiring).
using Installer = std::function<void(ContainerBuilder& builder)>;

/// An installer with state (configuration it was made with).
class IInstaller
{
public:
    virtual ~IInstaller() = default;
    virtual void Install(ContainerBuilder& builder) = 0;
};

}
