#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "events/GameState.h"

namespace snowsling
{

class GameManager;

/// Switches its object on or off with the game state: in the listed states the object's
/// active flag becomes `activeOnStates`, in the others its opposite; with no states listed the
/// object stays active. Subscribed from creation to destruction, so it follows the state while
/// its object is off too.
class GameModeObjectEnabler : public engine::Behaviour
{
public:
    void OnStateChanged(GameState newState);

    /// Set before it wakes; without one the scene's game manager is looked up.
    void SetGameManager(GameManager* gameManager);
    void SetActiveOnStates(bool value) { activeOnStates = value; }
    void SetStates(std::vector<GameState> value) { states = std::move(value); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool activeOnStates = true;
    std::vector<GameState> states;
    engine::Ref<GameManager> _gameManager;
};

}
