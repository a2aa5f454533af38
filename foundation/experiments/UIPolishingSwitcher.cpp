/*
 * Switches between two interface objects and publishes the outcome in a flag shared by the whole
 * process. Apply can raise that flag but does not lower it; only Awake can, through the
 * component's own setting.
 */
#include "foundation/experiments/UIPolishingSwitcher.h"

#include "engine/core/Statics.h"
#include "foundation/database/DatabaseController.h"

namespace snowsling
{
namespace
{

struct UIPolishingState
{
    bool isPolishedActive = false;
};

engine::ProcessState<UIPolishingState> g_uiPolishing;

void SetPolishedActive(bool value)
{
    g_uiPolishing->isPolishedActive = value;
}

}

bool UIPolishingSwitcher::IsPolishedActive()
{
    return g_uiPolishing->isPolishedActive;
}

void UIPolishingSwitcher::Awake()
{
    // Must come before the registration: with the database already initialised Apply runs at once,
    // and publishing the setting afterwards would overwrite its result.
    SetPolishedActive(_isPolishedActive);
    _initializedConnection = DatabaseController::WhenInitialized(*this, [this] { Apply(); });
}

void UIPolishingSwitcher::OnDestroy()
{
    _initializedConnection.Disconnect();
}

void UIPolishingSwitcher::Apply()
{
    if (DatabaseController::GetInt("Settings", "newPolishing", "value") != 1)
        return;
    if (engine::GameObject* normal = _normalUI.TryGet())
        normal->SetActive(false);
    if (engine::GameObject* polished = _polishedUI.TryGet())
        polished->SetActive(true);
    // Reached even when either object is missing, so the flag follows the cell and not the
    // objects.
    SetPolishedActive(true);
}

}
