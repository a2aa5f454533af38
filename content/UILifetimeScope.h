#pragma once

#include "engine/di/LifetimeScope.h"

namespace snowsling
{

/// The interface's child of the game scene's root scope. It registers the interface manager
/// once the interface has one; until then it only hands the root's services down.
class UILifetimeScope : public engine::LifetimeScope
{
protected:
    void Configure(engine::ContainerBuilder& builder) override;
};

}
