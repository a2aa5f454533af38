/*
 * Sets an object's active flag from the game state. Awake finds the game manager, connects to its
 * state changes and then applies the current state itself, so the object is right before the first
 * change arrives; OnDestroy disconnects. The setters only store their values, which take effect at
 * the next state handled.
 */
#include "ui/root/GameModeObjectEnabler.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "gameplay/flow/GameManager.h"

namespace snowsling
{

void GameModeObjectEnabler::SetGameManager(GameManager* gameManager)
{
    _gameManager = engine::Ref<GameManager>(gameManager);
}

void GameModeObjectEnabler::Awake()
{
    if (_gameManager.TryGet() == nullptr)
        _gameManager = engine::Ref<GameManager>(engine::FindObjectOfType<GameManager>(true));
    GameManager* gameManager = _gameManager.TryGet();
    if (gameManager == nullptr)
    {
        engine::Debug::LogWarning("[GameModeObjectEnabler] No game manager in the scene; " +
                                  gameObject().name() + " keeps its state");
        return;
    }
    gameManager->OnStateChanged.Connect<&GameModeObjectEnabler::OnStateChanged>(this);
    OnStateChanged(gameManager->State());
}

void GameModeObjectEnabler::OnDestroy()
{
    if (GameManager* gameManager = _gameManager.TryGet())
        gameManager->OnStateChanged.Disconnect<&GameModeObjectEnabler::OnStateChanged>(this);
}

void GameModeObjectEnabler::OnStateChanged(GameState newState)
{
    if (states.empty())
    {
        gameObject().SetActive(true);
        return;
    }
    const bool listed = std::find(states.begin(), states.end(), newState) != states.end();
    // With activeOnStates false the list works in reverse: a listed state switches the object off
    // and an unlisted one switches it on.
    gameObject().SetActive(listed ? activeOnStates : !activeOnStates);
}

}
