/*
 * Builds the game scene's interface with GameScreens::Build, connects its UIManager to a
 * GameManager, and checks how the windows follow game states, events and button clicks. A test
 * changes the state, raises an event on EventBus or clicks a button by its path, runs frames with
 * Settle so that tweens and delays pass, and then reads what is shown. Windows and buttons are
 * looked up by object path under UI/Canvas, so renaming or moving a built object breaks these
 * tests. Two tests set up a UIManager of their own beside the built one, to check which children
 * it drives and what it does without a game manager.
 */
#include "ui/root/UIManager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "economy/upgrades/UpgradeInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInspector.h"
#include "events/EventBus.h"
#include "events/LaunchedEvent.h"
#include "events/LevelLoadingEndEvent.h"
#include "events/UpgradeLevelUpEvent.h"
#include "foundation/experiments/UIPolishingSwitcher.h"
#include "gameplay/flow/GameManager.h"
#include "tests/support/game/GameTest.h"
#include "ui/root/GameScreens.h"
#include "ui/root/TransitionManager.h"
#include "ui/windows/TweenWindow.h"

namespace snowsling
{
namespace
{

// The game scene's interface as the screen builders make it, over a game manager without
// collaborators.
class UIManagerTest : public tests::LoggedGameTest
{
protected:
    void SetUp() override
    {
        LoggedGameTest::SetUp();
        Build(false);
    }

    void Build(bool polished)
    {
        // Lives to the end of the function, so the creation of all objects and the Setup call fall
        // within one batch.
        engine::CreationBatch batch;
        // The switcher is made and set before the screens, so the polished flag is already in
        // force when they are built. Without it the interface is the classic one.
        if (polished)
        {
            engine::GameObject& switcher = engine::GameObject::Create("UIPolishingSwitcher");
            switcher.AddComponent<UIPolishingSwitcher>().SetIsPolishedActive(true);
        }
        gameManager = &engine::GameObject::Create("GameManager").AddComponent<GameManager>();
        engine::GameObject& ui = engine::GameObject::Create("UI");
        built = GameScreens::Build(ui);
        // The manager is handed over explicitly. A UIManager that never gets this call refuses its
        // shop and restart buttons, as the last test shows.
        built.uiManager->Setup(gameManager);
    }

    /// Past every window's show or hide (and their delays).
    void Settle(float seconds = 0.5f) { Frames(static_cast<int>(seconds * 60.0f) + 1); }

    /// The windows directly under the interface's canvas that are on screen, read as the sim
    /// and the scripted player read them: through the inspector.
    static std::vector<std::string> ShownWindows()
    {
        // Looks at direct children of the canvas only and skips those without a TweenWindow. Names
        // come in child order, which matters when more than one is shown, as the tests compare
        // whole vectors. The interface must have been built first.
        std::vector<std::string> names;
        engine::GameObject* canvas = engine::UiInspector::Find("UI/Canvas");
        for (const auto& child : canvas->childObjects())
        {
            if (child->GetComponent<TweenWindow>() != nullptr && child->activeInHierarchy())
                names.push_back(child->name());
        }
        return names;
    }

    // The result is dereferenced at once, so the name must be that of a window directly under the
    // canvas.
    static TweenWindow& Window(const std::string& name)
    {
        return *engine::UiInspector::Find<TweenWindow>("UI/Canvas/" + name);
    }

    // Both type and full text must match; a message that merely contains the text is not counted.
    // Useful where the number of messages matters, not just their presence.
    int Logged(engine::LogType type, const std::string& text) const
    {
        int count = 0;
        for (const engine::LogMessage& entry : log->messages)
            count += entry.type == type && entry.text == text ? 1 : 0;
        return count;
    }

    GameManager* gameManager = nullptr;
    GameScreens::Built built;
};

TEST_F(UIManagerTest, ShowsTheWindowsOfEachGameState)
{
    // By default this runs 0.5 * 60 + 1 = 31 frames. No state has been set by the test yet, so
    // MenuUI comes from the manager's initial state.
    Settle();
    EXPECT_EQ(ShownWindows(), std::vector<std::string>{"MenuUI"})
        << "the current state is applied when enabled";

    // Each case starts from the state before it, so it also checks that the earlier window goes
    // away. LevelUp and ChestOpening expect no window at all, and the return to Menu shows that a
    // window hidden before comes back.
    const struct
    {
        GameState state;
        std::vector<std::string> shown;
    } cases[] = {
        {GameState::Slingshot, {"SlingshotUI"}},
        {GameState::Play, {"GameUI"}},
        {GameState::GameOver, {"GameOverUI"}},
        {GameState::Shop, {"ShopUI"}},
        {GameState::LevelUp, {}},
        {GameState::ChestOpening, {}},
        {GameState::Menu, {"MenuUI"}},
    };
    for (const auto& c : cases)
    {
        gameManager->SetState(c.state);
        Settle();
        EXPECT_EQ(ShownWindows(), c.shown) << ToString(c.state);
    }
}

TEST_F(UIManagerTest, DrivesOnlyItsDirectChildrenThatHaveAState)
{
    // Declared outside the inner block because the windows are used after the batch has ended.
    engine::GameObject* screen = nullptr;
    TweenWindow* twin = nullptr;
    TweenWindow* independent = nullptr;
    TweenWindow* nested = nullptr;
    {
        engine::CreationBatch batch;
        screen = &engine::GameObject::Create("Screens");
        // Returns a pointer to the new window, which its parent's object tree keeps; the lambda's
        // result may be ignored, as for "Menu".
        auto add = [](engine::GameObject& parent, const char* name, GameState state) {
            TweenWindow& window =
                engine::GameObject::Create(name, &parent.transform()).AddComponent<TweenWindow>();
            window.SetState(state);
            return &window;
        };
        add(*screen, "Menu", GameState::Menu);
        twin = add(*screen, "MenuToo", GameState::Menu);
        independent = add(*screen, "Independent", GameState::None);
        nested = add(independent->gameObject(), "Nested", GameState::Play);
        // Added last, when its children and their states are already in place.
        screen->AddComponent<UIManager>();
    }
    UIManager& root = *screen->GetComponent<UIManager>();
    // The two are Menu and MenuToo. Independent is left out for its state None, Nested because it
    // is not a direct child.
    EXPECT_EQ(root.Windows().size(), 2u);
    root.SetState(GameState::Menu);
    Settle();
    EXPECT_TRUE(twin->IsShown()) << "two windows of one state show together";
    EXPECT_TRUE(independent->IsShown());
    // Nested carries the state Play, so a root that drove it would have hidden it in Menu.
    EXPECT_TRUE(nested->IsShown()) << "a deeper window is its screen's business";
    // No direct child has this state, so both driven windows hide and none takes their place.
    root.SetState(GameState::Play);
    Settle();
    EXPECT_FALSE(twin->IsShown());
    EXPECT_TRUE(independent->IsShown());
    EXPECT_TRUE(nested->IsShown());
}

TEST_F(UIManagerTest, AppliesTheCurrentStateWhenEnabledAgain)
{
    Settle();
    built.uiManager->SetEnabled(false);
    // Changed while the root is disabled: MenuUI has to stay. Enabling it again must pick up Play
    // without a further state change.
    gameManager->SetState(GameState::Play);
    Settle();
    EXPECT_EQ(ShownWindows(), std::vector<std::string>{"MenuUI"}) << "a disabled root does not follow";
    built.uiManager->SetEnabled(true);
    Settle();
    EXPECT_EQ(ShownWindows(), std::vector<std::string>{"GameUI"});
}

TEST_F(UIManagerTest, ARefusedLaunchShowsTheOutOfTicketsWindowAndLeavesTheClassicSlingshotDisplay)
{
    EventBus<>::Raise(LaunchedEvent(true, engine::Vector2(0.0f, 1.0f)));
    // Longer than the one-second delay of the window, so a window wrongly scheduled by the
    // successful launch would be up by now.
    Settle(1.5f);
    EXPECT_FALSE(Window("OutOfTicketsWindow").IsShown()) << "a successful launch is no business of the root";

    gameManager->SetState(GameState::Slingshot);
    Settle();
    EventBus<>::Raise(LaunchedEvent(false, engine::Vector2()));
    // About 0.9 s after the refusal is still short of the second; another 0.6 s brings it to about
    // 1.5 s, with room for the tween.
    Settle(0.9f);
    EXPECT_FALSE(Window("OutOfTicketsWindow").IsShown()) << "it comes a second after the refusal";
    Settle(0.6f);
    EXPECT_TRUE(Window("OutOfTicketsWindow").IsShown());
    EXPECT_TRUE(Window("SlingshotUI").IsShown()) << "the classic interface keeps its slingshot display";
}

TEST_F(UIManagerTest, InThePolishedInterfaceTheSlingshotDisplayStepsAsideWhileOutOfTicketsIsUp)
{
    // SetUp has already built the classic interface, so static and game state are reset and a new
    // log recorder is put in place before the second Build. That call also replaces `gameManager`
    // and `built`.
    engine::ResetAllStatics();
    tests::ResetGameState();
    log = std::make_unique<engine::LogRecorder>();
    Build(true);
    ASSERT_TRUE(UIPolishingSwitcher::IsPolishedActive());
    gameManager->SetState(GameState::Slingshot);
    Settle();

    EventBus<>::Raise(LaunchedEvent(false, engine::Vector2()));
    // Read without running a frame: the display steps aside with the refusal itself, about a
    // second before the window appears.
    EXPECT_FALSE(Window("SlingshotUI").gameObject().activeSelf());
    Settle(1.5f);
    ASSERT_TRUE(Window("OutOfTicketsWindow").IsShown());
    ASSERT_TRUE(engine::EventSystem::Click("UI/Canvas/OutOfTicketsWindow/CloseButton"));
    // Also read before any frame runs, so the display does not wait for the closing window's
    // tween.
    EXPECT_TRUE(Window("SlingshotUI").gameObject().activeSelf())
        << "back as soon as the window begins to hide";
    Settle();
    EXPECT_FALSE(Window("OutOfTicketsWindow").IsShown());
}

TEST_F(UIManagerTest, TheLevelUpCaptionShowsTheLastLevelUpsText)
{
    engine::GameObject& tierObject = engine::GameObject::Create("Tier");
    UpgradeInfo& tier = tierObject.AddComponent<UpgradeInfo>();
    tier.Name = "ROCKET SLED";
    TweenWindow& caption = Window("LevelUpText");
    // The caption window and its text are components of one object, found by the same path.
    const engine::Text& text = *engine::UiInspector::Find<engine::Text>("UI/Canvas/LevelUpText");

    EventBus<>::Raise(UpgradeLevelUpEvent(&tier, "SLING LEVEL 5", nullptr));
    EXPECT_EQ(text.text(), "SLING LEVEL 5") << "the text is set at once";
    Settle(1.0f);
    // Raised about a second after the first. The check 1.9 s later is about 2.9 s after the first
    // event, when a timer that had not been restarted would have shown the caption. The next 0.6 s
    // pass the two seconds counted from here.
    EventBus<>::Raise(UpgradeLevelUpEvent(&tier, "", nullptr));
    EXPECT_EQ(text.text(), "ROCKET SLED") << "without a display name the tier's name";
    Settle(1.9f);
    EXPECT_FALSE(caption.IsShown()) << "each level-up starts the two seconds again";
    Settle(0.6f);
    EXPECT_TRUE(caption.IsShown());
    EXPECT_EQ(text.text(), "ROCKET SLED");
    // Far beyond the caption's own two-second wait, to prove that no timed hide follows.
    Settle(5.0f);
    EXPECT_TRUE(caption.IsShown()) << "the root never hides the caption by itself";
}

TEST_F(UIManagerTest, EveryLevelLoadLiftsTheScreenTransition)
{
    ASSERT_TRUE(TransitionManager::IsCovered()) << "the game scene starts covered";
    EventBus<>::Raise<LevelLoadingEndEvent>();
    EXPECT_TRUE(log->Contains(engine::LogType::Warning, "White screen: OnLevelLoad FadeOut"));
    Settle(1.8f);
    EXPECT_FALSE(TransitionManager::IsCovered());

    // Covers the screen once more, so that a second load has something to lift and the reaction is
    // shown not to be limited to the first.
    TransitionManager::FadeIn({}, 1.0f);
    Settle(2.0f);
    EventBus<>::Raise<LevelLoadingEndEvent>();
    Settle(1.8f);
    EXPECT_FALSE(TransitionManager::IsCovered());
}

TEST_F(UIManagerTest, ThePlayShopAndRestartButtonsDriveTheGameManager)
{
    Settle();
    ASSERT_TRUE(engine::EventSystem::Click("UI/Canvas/MenuUI/PlayButton"));
    // The play button leads to Slingshot, not to the state called Play.
    EXPECT_EQ(gameManager->State(), GameState::Slingshot);
    gameManager->SetState(GameState::Menu);
    Settle();
    ASSERT_TRUE(engine::EventSystem::Click("UI/Canvas/MenuUI/ShopButton"));
    EXPECT_EQ(gameManager->State(), GameState::Shop);
    Settle();
    EXPECT_EQ(ShownWindows(), std::vector<std::string>{"ShopUI"});

    for (const char* screen : {"GameUI", "GameOverUI"})
    {
        // Picks the state in which the clicked screen is shown. Comparing through std::string
        // matters: two `const char*` values would be compared by address.
        gameManager->SetState(screen == std::string("GameUI") ? GameState::Play : GameState::GameOver);
        Settle();
        ASSERT_TRUE(engine::EventSystem::Click(std::string("UI/Canvas/") + screen + "/RestartButton"))
            << screen;
        EXPECT_EQ(gameManager->State(), GameState::Menu) << screen;
    }
    // One for each of the two screens in the loop, so a click must start exactly one restart.
    EXPECT_EQ(Logged(engine::LogType::Warning, "Restart bug: restart initiated"), 2);
}

TEST_F(UIManagerTest, ButtonsWithoutAGameManagerLogAnError)
{
    // Never given a game manager. The handlers are called directly, as this root has no buttons,
    // and must log and return.
    UIManager& loose = engine::GameObject::Create("Loose").AddComponent<UIManager>();
    loose.onClickShop();
    loose.onClickRestart();
    EXPECT_TRUE(
        log->Contains(engine::LogType::Error,
                      "[UIManager] The shop button needs the game manager, which was not given; ignored"));
    EXPECT_TRUE(
        log->Contains(engine::LogType::Error,
                      "[UIManager] The restart button needs the game manager, which was not given; ignored"));
}

}
}
