/*
 * Looks the new state up in the hidden list and switches opacity, interaction and raycast blocking
 * together, so an invisible group cannot swallow taps; an empty list shows it in every state.
 */
#include "ui/root/GameStateVisibility.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/ComponentCache.h"

namespace snowsling
{

void GameStateVisibility::SetState(GameState state)
{
    const bool visible = std::find(_hiddenStates.begin(), _hiddenStates.end(), state) == _hiddenStates.end();
    engine::CanvasGroup& group = CanvasGroup();
    group.SetAlpha(visible ? 1.0f : 0.0f);
    group.SetInteractable(visible);
    group.SetBlocksRaycasts(visible);
}

engine::CanvasGroup& GameStateVisibility::CanvasGroup()
{
    return CachedComponent(gameObject(), _canvasGroup);
}

}
