#include "ui/root/GameStateVisibility.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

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
    if (engine::CanvasGroup* group = _canvasGroup.TryGet())
        return *group;
    engine::CanvasGroup* group = gameObject().GetComponent<engine::CanvasGroup>();
    if (group == nullptr)
        group = &gameObject().AddComponent<engine::CanvasGroup>();
    _canvasGroup = engine::Ref<engine::CanvasGroup>(group);
    return *group;
}

}
