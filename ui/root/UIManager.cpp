/*
 * Turns game events into window changes and button presses into calls on the game manager. Awake
 * collects the canvas's state windows; each new state, from the event bus or read from the game
 * manager in OnEnable, is then passed to all of them. Failed launches, level-ups and finished
 * level loads drive the out-of-tickets window, the caption and the uncovering wipe. References are
 * checked at each use, so a part that was not given or has been destroyed is skipped.
 */
#include "ui/root/UIManager.h"

#include "economy/upgrades/UpgradeInfo.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "events/EventBus.h"
#include "events/GameStateChangedEvent.h"
#include "events/LaunchedEvent.h"
#include "events/LevelLoadingEndEvent.h"
#include "events/UpgradeLevelUpEvent.h"
#include "foundation/experiments/UIPolishingSwitcher.h"
#include "gameplay/flow/GameManager.h"
#include "ui/root/TransitionManager.h"
#include "ui/windows/TweenWindow.h"

namespace snowsling
{

namespace
{

constexpr float kLevelUpDelaySeconds = 2.0f;
constexpr float kOutOfTicketsDelaySeconds = 1.0f;
constexpr float kLevelLoadFadeOutSeconds = 1.0f;

// SetState is overloaded, so the cast picks the event version; Bind needs one exact method as its
// template argument.
constexpr auto kSetStateFromEvent =
    static_cast<void (UIManager::*)(const GameStateChangedEvent&)>(&UIManager::SetState);

}

void UIManager::Setup(GameManager* gameManager)
{
    _gameManager = engine::Ref<GameManager>(gameManager);
}

void UIManager::SetLevelUpText(engine::Text* text)
{
    _levelUpText = engine::Ref<engine::Text>(text);
}

void UIManager::SetOutOfTicketsWindow(TweenWindow* window)
{
    _outOfTicketsWindow = engine::Ref<TweenWindow>(window);
}

void UIManager::SetSlingshotUI(engine::GameObject* slingshotUI)
{
    _slingshotUI = engine::Ref<engine::GameObject>(slingshotUI);
}

void UIManager::Awake()
{
    if (engine::Text* text = _levelUpText.TryGet())
        _levelUpTextWindow = engine::Ref<TweenWindow>(text->gameObject().GetComponent<TweenWindow>());
    // Only direct children are driven: deeper windows belong to their screens, and windows
    // without a state are left to whoever shows them.
    for (const auto& child : gameObject().childObjects())
    {
        TweenWindow* window = child->GetComponent<TweenWindow>();
        if (window != nullptr && !window->IsIndependent())
            _windows.emplace_back(window);
    }
}

void UIManager::OnEnable()
{
    // State changes are not heard while disabled, so the current state is applied before listening
    // starts again.
    if (const GameManager* gameManager = _gameManager.TryGet())
        SetState(gameManager->State());
    Subscribe(true);
}

void UIManager::OnDisable()
{
    Subscribe(false);
}

void UIManager::Subscribe(bool subscribe)
{
    if (subscribe)
    {
        EventBus<>::Register(Bind<kSetStateFromEvent>(this));
        EventBus<>::Register(Bind<&UIManager::OnLaunch>(this));
        EventBus<>::Register(Bind<&UIManager::OnLevelUp>(this));
        // OnLevelLoad takes no parameter that could tell the event type, so the type is named
        // explicitly, here and when deregistering.
        EventBus<>::Register<LevelLoadingEndEvent>(Bind<&UIManager::OnLevelLoad>(this));
    }
    else
    {
        // Mirrors the registrations above one for one; a handler added there needs its counterpart
        // here, or it would still be called while disabled.
        EventBus<>::Deregister(Bind<kSetStateFromEvent>(this));
        EventBus<>::Deregister(Bind<&UIManager::OnLaunch>(this));
        EventBus<>::Deregister(Bind<&UIManager::OnLevelUp>(this));
        EventBus<>::Deregister<LevelLoadingEndEvent>(Bind<&UIManager::OnLevelLoad>(this));
    }
    TweenWindow* outOfTickets = _outOfTicketsWindow.TryGet();
    if (outOfTickets == nullptr)
        return;
    // Released whatever the interface variant is now, so a switch while enabled leaves no
    // handler behind.
    if (!subscribe)
        outOfTickets->OnHideBegan.Disconnect<&UIManager::OnOutOfTicketsHide>(this);
    else if (UIPolishingSwitcher::IsPolishedActive())
        outOfTickets->OnHideBegan.Connect<&UIManager::OnOutOfTicketsHide>(this);
}

void UIManager::SetState(GameState state)
{
    for (const engine::Ref<TweenWindow>& window : _windows)
    {
        // Passes the state itself rather than a yes or no: each window is left to compare it with
        // its own.
        if (TweenWindow* live = window.TryGet())
            live->SetActive(state);
    }
}

void UIManager::SetState(const GameStateChangedEvent& event)
{
    SetState(event.state);
}

void UIManager::OnLaunch(const LaunchedEvent& event)
{
    // Only a failed launch goes on from here, and it is treated as having run out of tickets.
    if (event.isSuccess)
        return;
    // In the polished variant the slingshot display makes way for the window; OnOutOfTicketsHide
    // brings it back as the window starts to hide.
    if (engine::GameObject* slingshotUI = _slingshotUI.TryGet();
        slingshotUI != nullptr && UIPolishingSwitcher::IsPolishedActive())
        slingshotUI->SetActive(false);
    if (TweenWindow* outOfTickets = _outOfTicketsWindow.TryGet())
        outOfTickets->SetActive(true, kOutOfTicketsDelaySeconds, false);
}

void UIManager::OnOutOfTicketsHide()
{
    if (engine::GameObject* slingshotUI = _slingshotUI.TryGet();
        slingshotUI != nullptr && UIPolishingSwitcher::IsPolishedActive())
        slingshotUI->SetActive(true);
}

void UIManager::OnLevelUp(const UpgradeLevelUpEvent& event)
{
    if (TweenWindow* caption = _levelUpTextWindow.TryGet())
    {
        // Hidden first, so a level-up that arrives while the caption is still up starts a fresh
        // showing.
        caption->SetActive(false, true);
        caption->SetActive(true, kLevelUpDelaySeconds, false);
    }
    if (engine::Text* text = _levelUpText.TryGet())
    {
        // The event's own display name wins over the upgrade's name; with neither, the caption
        // keeps its previous text.
        if (!event.displayName.empty())
            text->SetText(event.displayName);
        else if (event.upgradeInfo != nullptr)
            text->SetText(event.upgradeInfo->Name);
    }
}

void UIManager::OnLevelLoad()
{
    engine::Debug::LogWarning("White screen: OnLevelLoad FadeOut");
    // Lifts the cover that FadeIn left up, and cancels its watchdogs on the way.
    TransitionManager::FadeOut(kLevelLoadFadeOutSeconds);
}

void UIManager::onClickRestart(bool fromGame)
{
    if (GameManager* gameManager = RequireGameManager("restart"))
        gameManager->Restart(true, fromGame, false);
}

void UIManager::onClickRestart()
{
    onClickRestart(false);
}

void UIManager::onClickShop()
{
    if (GameManager* gameManager = RequireGameManager("shop"))
        gameManager->SetState(GameState::Shop, false);
}

void UIManager::onClickPlay()
{
    if (GameManager* gameManager = RequireGameManager("play"))
        gameManager->SetState(GameState::Slingshot, false);
}

// Shared guard of the button handlers: it logs which button was pressed and returns null, and the
// handler then does nothing.
GameManager* UIManager::RequireGameManager(const char* button) const
{
    GameManager* gameManager = _gameManager.TryGet();
    if (gameManager == nullptr)
        engine::Debug::LogError(std::string("[UIManager] The ") + button +
                                " button needs the game manager, which was not given; ignored");
    return gameManager;
}

}
