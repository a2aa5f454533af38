#pragma once

#include "engine/core/Ref.h"
#include "engine/di/LifetimeScope.h"

namespace snowsling
{

class UIManager;

/// The interface's child of the game scene's root scope: registers the interface root as a
/// ready instance, so the container gives it the game manager from the root scope.
class UILifetimeScope : public engine::LifetimeScope
{
public:
    /// Set by the scene before the scope wakes.
    void SetUIManager(UIManager* uiManager);
    UIManager* uiManager() const { return _uiManager.TryGet(); }

protected:
    void Configure(engine::ContainerBuilder& builder) override;

private:
    engine::Ref<UIManager> _uiManager;
};

}
