/*
 * Hands the scene's UIManager to the container as an existing instance; SetUIManager has to run
 * before Configure, which reads the stored reference.
 */
#include "content/UILifetimeScope.h"

#include "engine/core/Debug.h"
#include "ui/root/UIManager.h"

namespace snowsling
{

void UILifetimeScope::SetUIManager(UIManager* uiManager)
{
    _uiManager = engine::Ref<UIManager>(uiManager);
}

void UILifetimeScope::Configure(engine::ContainerBuilder& builder)
{
    UIManager* uiManager = _uiManager.TryGet();
    if (uiManager == nullptr)
    {
        // The rest of the interface still gets the root's services.
        engine::Debug::LogError("[UILifetimeScope] _uiManager is not set; it is not registered");
        // RegisterInstance takes a reference, so a null pointer must not reach it.
        return;
    }
    builder.RegisterInstance(*uiManager);
}

}
