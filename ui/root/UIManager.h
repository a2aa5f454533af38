#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Injectable.h"
#include "events/GameState.h"
#include "gameplay/flow/GameManager.h"

namespace engine
{
class GameObject;
class Text;
}

namespace snowsling
{

class TweenWindow;
struct GameStateChangedEvent;
struct LaunchedEvent;
struct UpgradeLevelUpEvent;

/// The root of the game scene's interface. Shows the windows of the current game state (its
/// direct children whose window has a state; fixed when it wakes) and hides the others, and
/// handles the moments that cross screens: the level-up caption, the out-of-tickets window on
/// a refused launch, lifting the screen transition after every level load, and the restart and
/// shop buttons.
///
/// Follows the game state only while enabled; enabling applies the current state at once.
class UIManager : public engine::Behaviour, public engine::Injectable<UIManager>
{
public:
    static constexpr auto InjectMethod() { return &UIManager::Setup; }
    /// The game manager may be null: the windows then wait for the first state change, and the
    /// buttons log an error.
    void Setup(GameManager* gameManager);

    /// Every state-driven window is shown when `state` is its own, hidden otherwise.
    void SetState(GameState state);
    void SetState(const GameStateChangedEvent& event);
    void OnLaunch(const LaunchedEvent& event);
    void OnLevelUp(const UpgradeLevelUpEvent& event);
    void OnLevelLoad();
    void OnOutOfTicketsHide();

    // Button actions.
    void onClickRestart(bool fromGame);
    void onClickRestart();
    void onClickShop();
    /// The main menu's play button: on to the slingshot.
    void onClickPlay();

    // Scene settings (editor values in the original design), before the component wakes.
    void SetLevelUpText(engine::Text* text);
    void SetOutOfTicketsWindow(TweenWindow* window);
    /// The polished slingshot display, hidden while the out-of-tickets window is up.
    void SetSlingshotUI(engine::GameObject* slingshotUI);

    const std::vector<engine::Ref<TweenWindow>>& Windows() const { return _windows; }
    TweenWindow* LevelUpTextWindow() const { return _levelUpTextWindow.TryGet(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Subscribe(bool subscribe);
    /// The game manager, or null after an error naming the button.
    GameManager* RequireGameManager(const char* button) const;

    engine::Ref<engine::Text> _levelUpText;
    engine::Ref<TweenWindow> _outOfTicketsWindow;
    engine::Ref<engine::GameObject> _slingshotUI;
    engine::Ref<GameManager> _gameManager;
    engine::Ref<TweenWindow> _levelUpTextWindow;
    std::vector<engine::Ref<TweenWindow>> _windows;
};

}
