#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

namespace snowsling
{

/// Chooses between the normal and the polished interface once the configuration database is
/// ready: when "Settings" / "newPolishing" / "value" is 1, the normal interface object is hidden,
/// the polished one shown and IsPolishedActive() becomes true; any other value changes nothing.
///
/// When it wakes, IsPolishedActive() takes the component's own value; the cell is then read at
/// once when the database is initialised, otherwise when DatabaseController::OnInitialized() is
/// raised. A switcher destroyed (or marked for destruction) before then is never called.
class UIPolishingSwitcher : public engine::Behaviour
{
public:
    /// Whether the polished interface is in use; the last woken switcher sets it. False until one
    /// wakes.
    static bool IsPolishedActive();

    const engine::Ref<engine::GameObject>& normalUI() const { return _normalUI; }
    void SetNormalUI(engine::Ref<engine::GameObject> object) { _normalUI = object; }
    const engine::Ref<engine::GameObject>& polishedUI() const { return _polishedUI; }
    void SetPolishedUI(engine::Ref<engine::GameObject> object) { _polishedUI = object; }
    /// The component's own value, copied into IsPolishedActive() when it wakes.
    bool isPolishedActiveSetting() const { return _isPolishedActive; }
    void SetIsPolishedActive(bool value) { _isPolishedActive = value; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Apply();

    engine::Ref<engine::GameObject> _normalUI;
    engine::Ref<engine::GameObject> _polishedUI;
    bool _isPolishedActive = false;
    engine::Connection _initializedConnection;
};

}
