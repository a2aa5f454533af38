/*
 * Swaps the coin's objects by configuration: Awake registers Apply with the database and OnDestroy
 * drops the registration.
 */
#include "foundation/experiments/NewCoinEffect_B.h"

#include "foundation/database/DatabaseController.h"

namespace snowsling
{

void NewCoinEffect_B::Awake()
{
    _initializedConnection = DatabaseController::WhenInitialized(*this, [this] { Apply(); });
}

void NewCoinEffect_B::OnDestroy()
{
    // The handler captures this, so it must not outlive the component.
    _initializedConnection.Disconnect();
}

void NewCoinEffect_B::Apply()
{
    if (DatabaseController::GetInt("Settings", "newPolishing", "value") != 1)
        return;
    // Each reference is resolved on its own, so one that yields no object is skipped and the
    // others still change.
    if (engine::GameObject* coin = _coin.TryGet())
        coin->SetActive(false);
    if (engine::GameObject* rotating = _rotating.TryGet())
        rotating->SetActive(false);
    if (engine::GameObject* effect = _newCoinEffect.TryGet())
        effect->SetActive(true);
}

}
