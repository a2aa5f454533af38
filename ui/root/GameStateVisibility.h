#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "gameplay/flow/GameStateHandler.h"

namespace engine
{
class CanvasGroup;
}

namespace snowsling
{

/// Makes the opacity group on its object invisible and click-through in the hidden states
/// (by default only Play), visible and interactive in every other. No tween. The game manager
/// calls it on every state change, active or not.
class GameStateVisibility : public GameStateHandler
{
public:
    void SetState(GameState state) override;

    void SetHiddenStates(std::vector<GameState> states) { _hiddenStates = std::move(states); }
    const std::vector<GameState>& HiddenStates() const { return _hiddenStates; }

private:
    engine::CanvasGroup& CanvasGroup();

    std::vector<GameState> _hiddenStates{GameState::Play};
    engine::Ref<engine::CanvasGroup> _canvasGroup;
};

}
