#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

namespace snowsling
{

/// Swaps a coin's classic look for the polished effect once the configuration database is
/// ready: when "Settings" / "newPolishing" / "value" is 1, `_coin` and `_rotating` are hidden and
/// `_newCoinEffect` shown; any other value changes nothing. Reads the cell at wake when the
/// database is initialised, otherwise when DatabaseController::OnInitialized() is raised; a
/// component destroyed (or marked for destruction) before then is never called.
class NewCoinEffect_B : public engine::Behaviour
{
public:
    const engine::Ref<engine::GameObject>& coin() const { return _coin; }
    void SetCoin(engine::Ref<engine::GameObject> object) { _coin = object; }
    const engine::Ref<engine::GameObject>& rotating() const { return _rotating; }
    void SetRotating(engine::Ref<engine::GameObject> object) { _rotating = object; }
    const engine::Ref<engine::GameObject>& newCoinEffect() const { return _newCoinEffect; }
    void SetNewCoinEffect(engine::Ref<engine::GameObject> object) { _newCoinEffect = object; }

protected:
    void Awake() override;
    /// Removes the handler from DatabaseController::OnInitialized().
    void OnDestroy() override;

private:
    void Apply();

    engine::Ref<engine::GameObject> _coin;
    engine::Ref<engine::GameObject> _rotating;
    engine::Ref<engine::GameObject> _newCoinEffect;
    engine::Connection _initializedConnection;
};

}
